#!/usr/bin/env python3
"""Writes the made seeds of the fuzz targets' corpora (fuzz/corpus/<target>/).

Seeds that are not made here are real: the carried packs (copied from
data/assets/packs by this script), the program's icon (data/keldra.ico,
copied), and the responses of nginx 1.22 captured from scripts/map-server.sh
(fuzz/corpus/http_response/nginx-*, kept as captured, with the two bytes
that choose the pieces in front). Run it from anywhere; it rewrites only the
files it makes.
"""
import os
import shutil
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def put(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def gbk(text):
    return text.encode("gbk")


# --- script: files as the page saves them, and texts as a player types them

def scripts():
    put("script", "saved-file", gbk("启动热键(空格键)\r\n按键(Q)\r\n延时(100)\r\n鼠标(左键)\r\n按键(W)\r\n延时(50)\r\n"))
    put("script", "one-line-calls", gbk("按键(A)延时(100)鼠标(右键)\r\n按键(q)延时(１．９)鼠标(右键)\r\n鼠标( 左键)\r\n按键(F1)\r\n延时(abc)"))
    # A key routine handed a byte that is no GBK (FF), the same on every system.
    put("script", "not-gbk", bytes.fromhex("B0B4BCFC28FF6229"))
    put("script", "delays", gbk("延时(1e3)\r\n延时(-5)\r\n延时(4294967396)\r\n延时(　１００)\r\n延时(1e999)\r\n延时(2147483648)"))
    put("script", "arguments", gbk("按键((A))\r\n按键(A,B)\r\n按键(,A)\r\n按键()\r\n按键（A）\r\n\t按键(A)\r\n按 键 (A)\r\n　按键　(B)"))
    put("script", "start-line-again", gbk("启动热键(F2)\r\n\r\n  \r\n启动热键(F2)按键(E)\r\n\r\n\t\r\n鼠标(右键)\r\n"))
    put("script", "lines-with-lead-bytes", b"\x81\r\n\xb0\r\n" + gbk("按键(Z)") + b"\r\x81\n\r\n")
    # Lines that end in 80, the euro sign of code page 936 (one byte).
    put("script", "euro-before-line-end", gbk("按键(A)") + b"\x80\r\n" + gbk("延时(50)") + b"\x80\r\n" + gbk("鼠标(左键)"))


# --- zip: archives of the carried packs' shape, made entry by entry

def dos_time():
    # 2023-05-17 14:36:42
    return (14 << 11) | (36 << 5) | 21, ((2023 - 1980) << 9) | (5 << 5) | 17


def make_zip(entries, comment=b""):
    """entries: (name bytes, data bytes, method 0/8, flags)"""
    local = b""
    central = b""
    t, d = dos_time()
    for name, data, method, flags in entries:
        crc = zlib.crc32(data)
        body = data
        if method == 8:
            c = zlib.compressobj(9, zlib.DEFLATED, -15)
            body = c.compress(data) + c.flush()
        offset = len(local)
        descriptor = flags & 8
        sizes = (0, 0, 0) if descriptor else (crc, len(body), len(data))
        local += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, flags, method, t, d, *sizes, len(name), 0) + name + body
        if descriptor:
            local += struct.pack("<IIII", 0x08074B50, crc, len(body), len(data))
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, flags, method, t, d, crc, len(body),
                               len(data), len(name), 0, 0, 0, 0, 0x20, offset) + name
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central), len(local),
                      len(comment)) + comment
    return local + central + end


def texture(size, seed):
    out = bytearray()
    x = seed
    while len(out) < size:
        x = (x * 1103515245 + 12345) & 0x7FFFFFFF
        out += bytes([(x >> 16) & 0x3F] * (1 + (x & 3)))
    return bytes(out[:size])


def zips():
    for pack in ("skin2.zip", "skin3.zip", "skin5.zip", "skin8.zip"):
        shutil.copyfile(os.path.join(ROOT, "data", "assets", "packs", pack), os.path.join(HERE, "corpus", "zip", "pack-" + pack))
    put("zip", "stored-deflated-folders", make_zip([
        (b"Clarity_HUDAtlas.dds", texture(600, 1), 8, 0),
        (b"stored.tga", texture(80, 2), 0, 0),
        (b"empty.dds", b"", 8, 0),
        (b"sub/", b"", 0, 0),
        (b"sub/deep\\x.dds", texture(200, 3), 8, 0),
    ]))
    put("zip", "gbk-names", make_zip([
        (gbk("原文件/") , b"", 0, 0),
        (gbk("原文件/界面.dds"), texture(300, 4), 8, 0),
        (gbk("城市之风\\表.txt"), gbk("地图") * 10, 8, 0),
    ], comment=gbk("注释")))
    put("zip", "data-descriptor", make_zip([(b"a.dds", texture(400, 5), 8, 8), (b"b.dds", texture(50, 6), 8, 8)]))
    put("zip", "climbing-names", make_zip([
        (b"ok.dds", texture(64, 7), 8, 0),
        (b"sub/../../evil.dds", texture(64, 8), 8, 0),
    ]))
    put("zip", "device-and-drive", make_zip([(b"CON.dds", b"x", 0, 0), (b"C:x.dds", b"y", 0, 0)]))
    put("zip", "encrypted", make_zip([(b"locked.dds", texture(64, 9), 8, 1)]))
    put("zip", "empty-archive", make_zip([]))


# --- ico: directories with DIB and PNG images

def dib(side, bits, colours_used=0, colours=None):
    colour_row = (side * bits + 31) // 32 * 4
    mask_row = (side + 31) // 32 * 4
    if colours is None:
        colours = colours_used or (1 << bits if bits <= 8 else 0)
    header = struct.pack("<IiiHHIIiiII", 40, side, side * 2, 1, bits, 0, 0, 0, 0, colours_used, 0)
    table = bytes(range(4)) * colours
    pixels = bytes((i * 7) & 0xFF for i in range(colour_row * side))
    mask = bytes(mask_row * side)
    return header + table + pixels + mask


def ico(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for side, bits, data in images:
        out += struct.pack("<BBBBHHII", side % 256, side % 256, 0, 0, 1, bits, len(data), offset + len(body))
        body += data
    return out + body


def icons():
    shutil.copyfile(os.path.join(ROOT, "data", "keldra.ico"), os.path.join(HERE, "corpus", "ico", "keldra.ico"))
    put("ico", "dib-depths", ico([(16, 1, dib(16, 1)), (16, 4, dib(16, 4)), (16, 8, dib(16, 8, colours_used=2)),
                                  (16, 24, dib(16, 24))]))
    put("ico", "dib-32", ico([(8, 32, dib(8, 32))]))
    with open(os.path.join(ROOT, "data", "assets", "about", "qq.png"), "rb") as f:
        png = f.read()
    put("ico", "png-and-dib", ico([(0, 32, png), (16, 8, dib(16, 8))]))


# --- gif: the home page's animation, and small files of each kind of frame

def lzw_clear_each(indices, min_size):
    """LZW data that sends a clear code before every index, so that every
    code keeps its first width; then the end code and the sub-blocks."""
    clear, width, bits, held, out = 1 << min_size, min_size + 1, 0, 0, bytearray()
    for code in [c for i in indices for c in (clear, i)] + [clear + 1]:
        bits |= code << held
        held += width
        while held >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            held -= 8
    if held:
        out.append(bits)
    blocks = bytearray([min_size])
    for i in range(0, len(out), 255):
        blocks += bytes([len(out[i:i + 255])]) + out[i:i + 255]
    return bytes(blocks + b"\x00")


def gif(width, height, frames, interlaced=False):
    out = b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF1, 0, 0)
    out += bytes([0, 0, 0, 255, 0, 0, 0, 160, 0, 0, 0, 255])
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for n, (x, y, w, h, disposal, local) in enumerate(frames):
        out += bytes([0x21, 0xF9, 4, (disposal << 2) | 1, 3, 0, 0, 0])
        flags = (0x40 if interlaced else 0) | (0x80 if local else 0)
        out += b"\x2C" + struct.pack("<HHHHB", x, y, w, h, flags)
        if local:
            out += bytes([255, 255, 255, 9, 9, 9])
        out += lzw_clear_each([(i + n) % (2 if local else 4) for i in range(w * h)], 2)
    return out + b"\x3B"


def gifs():
    shutil.copyfile(os.path.join(ROOT, "data", "assets", "home", "home1.gif"), os.path.join(HERE, "corpus", "gif", "home1.gif"))
    put("gif", "disposals", gif(6, 5, [(0, 0, 6, 5, 1, False), (1, 1, 3, 2, 3, False), (2, 0, 4, 4, 2, True),
                                       (4, 3, 2, 2, 0, False)]))
    put("gif", "interlaced", gif(5, 9, [(0, 0, 5, 9, 0, False)], interlaced=True))
    put("gif", "off-screen", gif(4, 4, [(3, 3, 4, 4, 1, False), (9, 0, 2, 2, 1, True)]))


if __name__ == "__main__":
    scripts()
    zips()
    icons()
    gifs()
