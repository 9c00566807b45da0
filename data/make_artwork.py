#!/usr/bin/env python3
"""Makes every block Keldra carries: the HUD packs, the preview, hero, home
and about pictures, the archive-list texts, the program icon and
resources.rc, which lists the blocks as RCDATA resources.

    python3 data/make_artwork.py

With --maps it makes only the five demo map archives that the local map
server serves (scripts/map-server.sh), into a folder of their own; they are
not carried and not committed:

    python3 data/make_artwork.py --maps FOLDER

Needs Python 3 (standard library only), ImageMagick's `convert` and the
WenQuanYi Micro Hei font (both installed by scripts/setup.sh). Everything is
written below data/ and committed, so a build needs neither. Running it again
gives files of the same formats and pixel sizes; the output is meant to be
byte-for-byte repeatable with the same ImageMagick and zlib (fixed ZIP times,
no image metadata).

All artwork is our own: flat colours, simple shapes and the name of what a
picture stands for in large Chinese type, so a screenshot tells which one
is shown.
"""

import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

DATA = Path(__file__).resolve().parent
ASSETS = DATA / "assets"
FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
CONVERT = shutil.which("convert") or "/usr/bin/convert"

# Every pack entry gets this date and time, so the packs are repeatable.
ZIP_TIME = (2016, 6, 1, 12, 0, 0)

# ---------------------------------------------------------------------------
# Tables: what is carried. Asset names are ASCII; the program names the pack
# files itself when it writes them into the game folder.

STOCK_ENTRIES = [
    "AnimatedMeters.dds", "Clarity_AbilityAtlas.dds", "Clarity_HUDAtlas.dds",
    "Clarity_JungleTimers.dds", "Clarity_LevelUpAtlas.dds",
    "Clarity_LevelUpAtlas2.dds", "Clarity_MenuAtlas.dds", "FreljordHudAtlas.dds",
    "HUDAtlas.dds", "HUDCenterBar.tga", "JungleTimers.dds", "KindredUI_Atlas.dds",
    "MessageBox.dds", "MusicPlayerAtlas.dds", "SB_Hexakill_Atlas.dds",
    "Spectator.dds", "SpectatorUpdate.dds", "TitanBarKingPoroAtlas.dds",
]
STOCK_COLOUR = "#8a9098"

# One row per HUD skin, in list order: name, preview format and size, the
# pack's entries, the texture colour, and the preview's colour scheme
# (background top, background bottom, panel, accent, text) and ornament.
HUD_SKINS = [
    dict(name="蓝色科技", fmt="png", w=760, h=427, style="tech",
         colours=("#06142e", "#0b3d6b", "#0a2a4a", "#33d6ff", "#e6fbff"),
         texture="#1e90ff",
         entries=["AnimatedMeters.dds", "Clarity_AbilityAtlas.dds", "Clarity_HUDAtlas.dds",
                  "Clarity_JungleTimers.dds", "Clarity_LevelUpAtlas.dds",
                  "Clarity_LevelUpAtlas2.dds", "Clarity_MenuAtlas.dds"]),
    dict(name="冰雪世界", fmt="jpg", w=1920, h=1080, style="ice",
         colours=("#f2faff", "#7fb8e6", "#c4e8f8", "#ffffff", "#0b3a66"),
         texture="#bfefff",
         entries=["Clarity_HUDAtlas.dds", "Clarity_JungleTimers.dds", "Clarity_MenuAtlas.dds",
                  "JungleTimers.dds"]),
    dict(name="海盗世界", fmt="jpg", w=760, h=534, style="wood",
         colours=("#2b1a0e", "#6b4423", "#8b5a2b", "#d9a55b", "#f6e2b8"),
         texture="#8b5a2b",
         entries=["Clarity_HUDAtlas.dds", "Clarity_MenuAtlas.dds"]),
    dict(name="黑色透明", fmt="jpg", w=2016, h=1401, style="dark",
         colours=("#3c4654", "#1a1f26", "#000000a0", "#9aa4b0", "#ffffff"),
         texture="#101010", alpha=0x80,
         entries=["Clarity_AbilityAtlas.dds", "Clarity_HUDAtlas.dds",
                  "Clarity_JungleTimers.dds", "Clarity_LevelUpAtlas.dds",
                  "Clarity_MenuAtlas.dds", "JungleTimers.dds", "KindredUI_Atlas.dds",
                  "SB_Hexakill_Atlas.dds", "Spectator.dds", "SpectatorUpdate.dds"]),
    dict(name="实体蓝色", fmt="png", w=760, h=427, style="solid",
         colours=("#0d47a1", "#1976d2", "#1565c0", "#90caf9", "#ffffff"),
         texture="#1565c0",
         entries=["Clarity_HUDAtlas.dds", "Clarity_JungleTimers.dds", "Clarity_MenuAtlas.dds"]),
    dict(name="蓝色合金", fmt="png", w=760, h=427, style="alloy",
         colours=("#2c3e50", "#7f8fa6", "#5d6d7e", "#aed6f1", "#eaf2f8"),
         texture="#5d7e9e",
         entries=["Clarity_HUDAtlas.dds", "Clarity_JungleTimers.dds", "Clarity_MenuAtlas.dds",
                  "KindredUI_Atlas.dds"]),
    dict(name="黑夜暗影", fmt="jpg", w=604, h=340, style="night",
         colours=("#0a0610", "#2a1840", "#1b1028", "#7e57c2", "#d1c4e9"),
         texture="#2a1840",
         entries=["Clarity_HUDAtlas.dds", "Clarity_JungleTimersAtlas.dds", "KindredUI_Atlas.dds",
                  "ScoreboardAtlas.dds"]),
    dict(name="炫酷彩色", fmt="png", w=1366, h=768, style="rainbow",
         colours=("#1a1a2e", "#16213e", "#222244", "#ff00cc", "#ffffff"),
         texture="#ff00cc",
         # The first entry's name begins with a small c in this pack.
         entries=["clarity_HUDAtlas.dds", "Clarity_JungleTimers.dds", "Clarity_MenuAtlas.dds"]),
    dict(name="纯黄金色", fmt="png", w=760, h=427, style="gold",
         colours=("#4a3500", "#c9a227", "#b8860b", "#ffe066", "#fff8dc"),
         texture="#d4af37",
         entries=["Clarity_HUDAtlas.dds", "Clarity_JungleTimers.dds", "Clarity_MenuAtlas.dds",
                  "ScoreboardAtlas.dds"]),
]

# One row per map, in list order: list text, archive name, preview format and
# size, colours (sky top, sky bottom, ground, water, text) and scene.
MAPS = [
    dict(name="城市之风", file="城市之风.zip", fmt="jpg", w=759, h=368, style="city",
         colours=("#6f9cc9", "#d6e4f0", "#5f6b78", "#4a6f8f", "#14263a")),
    dict(name="神秘峡谷", file="神秘峡谷.zip", fmt="png", w=757, h=367, style="canyon",
         colours=("#2d1b4e", "#6a3d8f", "#3e5b3a", "#3fb8a8", "#f3e5ff")),
    dict(name="冰雪地图", file="冰雪时节.zip", fmt="jpg", w=760, h=428, style="snow",
         colours=("#bfe0ff", "#ffffff", "#e8f4fc", "#9cc9ea", "#0d3b66")),
    dict(name="早间沙滩", file="沙滩地图.zip", fmt="jpg", w=1360, h=768, style="beach",
         colours=("#87ceeb", "#fff2cc", "#f4d58d", "#2e9cca", "#5a3e00")),
    dict(name="夜间沙滩", file="夜间沙滩.zip", fmt="png", w=1360, h=768, style="nightbeach",
         colours=("#050a24", "#1b2a5c", "#6b5b3e", "#0f2a4a", "#fff5cc")),
]

# The hero titles in list order, each with a two-colour scheme.
HEROES = [
    ("盲僧", "#3a1c0a", "#d9822b"), ("放逐之刃", "#1e2b24", "#6fa287"),
    ("流浪法师", "#101a4a", "#4f6bd8"), ("影流之主", "#120505", "#a01818"),
    ("暗影之拳", "#06170e", "#2e8b57"), ("邪恶小法师", "#1b0b2e", "#7b3fbf"),
    ("蒸汽机器人", "#3b2a05", "#d6a531"), ("牛头酋长", "#2e1d10", "#a0703c"),
    ("武器大师", "#1f0f2e", "#8e6bbf"), ("熔岩巨兽", "#2a1a12", "#c2571a"),
    ("不祥之刃", "#2a0508", "#d12a3a"), ("暗黑元首", "#12061f", "#6a2c91"),
    ("曙光女神", "#4a3000", "#f2c14e"), ("荒漠屠夫", "#2f2a12", "#9c8a3c"),
    ("诡术妖姬", "#240a26", "#c2479e"), ("时光守护者", "#0d2238", "#d4b24c"),
    ("圣锤之毅", "#0e1e3a", "#7f9fd0"), ("殇之木乃伊", "#0b2a2a", "#5fb0a0"),
    ("潮汐海灵", "#032a3a", "#27a7c9"), ("疾风剑豪", "#1a2430", "#7fa7c9"),
    ("暗夜猎手", "#14060c", "#7a1f3d"), ("沙漠皇帝", "#3a2c0a", "#e0b94f"),
    ("复仇焰魂", "#2a0a00", "#f26a1b"), ("策士统领", "#1a0508", "#8b1a2b"),
    ("魔蛇之拥", "#06200f", "#3fbf6f"),
]

# The game's archive list: the default names, in order.
CLIENT_ZIPS = [
    "Aatrox.zip", "Azir.zip", "CharacterAnimations.zip", "CharacterAnimations1.zip",
    "CharacterAnimations2.zip", "CharacterAnimations3.zip", "CharacterAnimations4.zip",
    "Characters.zip", "CharacterSkins.zip", "CharacterSkins1.zip", "CharacterTextures.zip",
    "CharacterTextures1.zip", "CharacterTextures2.zip", "CharacterTextures3.zip",
    "CharacterTextures4.zip", "CharacterTextures5.zip", "CharacterTextures6.zip",
    "CharacterTextures7.zip", "CharacterTextures8.zip", "CharacterTextures9.zip",
    "Datas.zip", "Datas1.zip", "Datas2.zip", "Datas3.zip", "Jinx.zip", "Loading.zip",
    "Lucian.zip", "Particles.zip", "ParticleTextrues.zip", "ParticleTextrues1.zip",
    "ParticleTextrues2.zip", "ParticleTextrues3.zip", "ParticleTextrues4.zip", "Yasuo.zip",
]
CLIENT_ZIPS_SIZE = 667
CLIENT_ZIPS_MAP_SIZE = 681

HOME_SIZE = (281, 339)
HOME_FRAMES = (26, 119)
ABOUT_SIZE = (96, 100)

# ---------------------------------------------------------------------------
# Small helpers


def convert(*args):
    subprocess.run([CONVERT, *map(str, args)], check=True)


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def shade(hex_colour, factor):
    r, g, b = (min(255, int(c * factor)) for c in rgb(hex_colour))
    return f"#{r:02x}{g:02x}{b:02x}"


class Lcg:
    """A fixed pseudo-random sequence, the same on every Python."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self, n):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) % n


def text_args(text, size, colour, outline, gravity="center", x=0, y=0, stroke=None):
    """Text drawn twice, outline first, so it reads on any background."""
    stroke = stroke if stroke is not None else max(2, size // 14)
    return ["-font", FONT, "-pointsize", size, "-gravity", gravity,
            "-fill", outline, "-stroke", outline, "-strokewidth", stroke,
            "-annotate", f"+{x}+{y}", text,
            "-stroke", "none", "-fill", colour, "-annotate", f"+{x}+{y}", text,
            "-gravity", "northwest"]


def draw(*primitives, fill=None, stroke=None, width=None):
    args = []
    if fill is not None:
        args += ["-fill", fill]
    args += ["-stroke", stroke if stroke is not None else "none"]
    if width is not None:
        args += ["-strokewidth", width]
    for p in primitives:
        args += ["-draw", p]
    return args


def save_args(path):
    """Output settings: no metadata; JPEG quality 70; PNGs cut to a palette."""
    if path.suffix == ".jpg":
        return ["-alpha", "off", "-strip", "-quality", 70, "-sampling-factor", "4:2:0",
                "-interlace", "none", path]
    if path.suffix == ".png":
        return ["-alpha", "off", "+dither", "-colors", 64, "-strip",
                "-define", "png:exclude-chunk=date,time,bKGD", f"PNG8:{path}"]
    raise ValueError(path)


# ---------------------------------------------------------------------------
# Textures and packs


def dds_texture(colour, alpha, variant, size=64):
    """An uncompressed 32-bit BGRA DDS: the pack's colour in a checker whose
    cell size follows the entry, so packs and entries differ."""
    flags = 0x1 | 0x2 | 0x4 | 0x8 | 0x1000          # CAPS HEIGHT WIDTH PITCH PIXELFORMAT
    pixel_format = struct.pack("<8I", 32, 0x41, 0, 32,  # size, RGB | ALPHAPIXELS, fourCC, bits
                               0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    header = struct.pack("<7I", 124, flags, size, size, size * 4, 0, 0) + bytes(44) \
        + pixel_format + struct.pack("<5I", 0x1000, 0, 0, 0, 0)
    assert len(header) == 124
    light = rgb(colour)
    dark = rgb(shade(colour, 0.7))
    cell = 4 + 2 * (variant % 6)
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            r, g, b = light if ((x // cell + y // cell) % 2 == 0) else dark
            row += bytes((b, g, r, alpha))
        rows.append(bytes(row))
    return b"DDS " + header + b"".join(rows)


def tga_bar(colour, width=128, height=16):
    """Uncompressed true-colour TGA (32-bit, top-left origin): a bar."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x28)
    assert len(header) == 18
    top = rgb(shade(colour, 1.3))
    body = rgb(colour)
    pixels = bytearray()
    for y in range(height):
        r, g, b = top if y < 3 else body
        pixels += bytes((b, g, r, 255)) * width
    return header + bytes(pixels)


def write_pack(path, entries, colour, alpha=0xFF):
    path.parent.mkdir(parents=True, exist_ok=True)
    with zipfile.ZipFile(path, "w") as pack:
        for i, name in enumerate(entries):
            data = tga_bar(colour) if name.endswith(".tga") else dds_texture(colour, alpha, i)
            info = zipfile.ZipInfo(name, date_time=ZIP_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0          # MS-DOS attributes, as Windows tools write
            info.external_attr = 0x20       # FILE_ATTRIBUTE_ARCHIVE
            pack.writestr(info, data, compresslevel=9)


# ---------------------------------------------------------------------------
# HUD skin previews: a scene in the skin's colours with a mock interface


def hud_ornament(style, w, h, accent):
    rnd = Lcg(len(style) * 7919 + w)
    a = []
    if style == "tech":
        step = w // 20
        a += draw(*[f"line {x},0 {x},{h}" for x in range(0, w, step)],
                  *[f"line 0,{y} {w},{y}" for y in range(0, h, step)],
                  stroke=accent + "40", width=1)
        a += draw(*[f"polyline {x},{h // 2} {x + step},{h // 2 + step} {x + 3 * step},{h // 2 + step}"
                    for x in range(step, w - 4 * step, 5 * step)], fill="none", stroke=accent, width=3)
    elif style == "ice":
        a += draw(*[f"polygon {x},0 {x + w // 40},0 {x + w // 80},{h // 10 + rnd.next(h // 10)}"
                    for x in range(0, w, w // 30)], fill="#ffffff")
        for _ in range(60):
            x, y, r = rnd.next(w), rnd.next(int(h * 0.75)), 2 + rnd.next(w // 200 + 3)
            a += draw(f"circle {x},{y} {x + r},{y}", fill="#ffffffd0")
    elif style == "wood":
        plank = w // 9
        for i, x in enumerate(range(0, w, plank)):
            a += draw(f"rectangle {x},0 {x + plank - 3},{h}",
                      fill=shade("#6b4423", 0.8 + 0.1 * (i % 3)))
        a += draw(*[f"line {rnd.next(w)},{y} {rnd.next(w)},{y + 4}"
                    for y in range(10, h, h // 14)], stroke="#3b2412", width=2)
    elif style == "dark":
        a += draw(f"ellipse {w // 4},{h // 2} {w // 3},{h // 4} 0,360", fill="#2f5d3a")
        a += draw(f"ellipse {3 * w // 4},{h // 3} {w // 4},{h // 5} 0,360", fill="#3d6b4a")
        a += draw(f"polygon 0,{h} {w // 5},{h} {w},{h // 6} {w},0 {w - w // 6},0",
                  fill="#8a7a5a")
    elif style == "solid":
        a += draw(f"polygon 0,{h // 2} {w},{h // 5} {w},{h // 2} 0,{4 * h // 5}",
                  fill="#ffffff18")
    elif style == "alloy":
        for i, x in enumerate(range(-h, w, w // 12)):
            a += draw(f"polygon {x},{h} {x + w // 24},{h} {x + w // 24 + h},0 {x + h},0",
                      fill="#ffffff1c" if i % 2 else "#0000001c")
    elif style == "night":
        r = h // 8
        a += draw(f"circle {w * 4 // 5},{h // 5} {w * 4 // 5 + r},{h // 5}", fill="#f4f1de")
        a += draw(f"circle {w * 4 // 5 + r // 2},{h // 5 - r // 4} {w * 4 // 5 + r + r // 2},{h // 5}",
                  fill="#140c22")
        for _ in range(40):
            x, y = rnd.next(w), rnd.next(h // 2)
            a += draw(f"point {x},{y}", fill="#ffffff")
            a += draw(f"circle {x},{y} {x + 1},{y}", fill="#ffffffa0")
    elif style == "rainbow":
        band = w // 14
        for i, c in enumerate(["#ff0040", "#ff8000", "#ffe000", "#20d060",
                               "#00b0ff", "#4060ff", "#c040ff"] * 3):
            x = -h + i * band
            a += draw(f"polygon {x},{h} {x + band},{h} {x + band + h},0 {x + h},0", fill=c + "b0")
    elif style == "gold":
        cx, cy = w // 2, h // 3
        a += draw(*[f"polygon {cx},{cy} {cx + dx},{cy + dy} {cx + dx + w // 30},{cy + dy}"
                    for dx, dy in [(-w, -h), (-w, 0), (-w, h), (0, h), (w, h), (w, 0),
                                   (w, -h), (0, -h), (-w // 2, h), (w // 2, h),
                                   (-w // 2, -h), (w // 2, -h)]], fill="#fff3b020")
        for _ in range(12):
            x, y, r = rnd.next(w), h // 2 + rnd.next(h // 4), w // 60
            a += draw(f"circle {x},{y} {x + r},{y}", fill="#ffd700", stroke="#8b6508", width=2)
    return a


def hud_mock(style, w, h, panel, accent):
    """The interface itself: ability bar, health and mana, minimap, score."""
    x0, x1 = int(w * 0.24), int(w * 0.76)
    y0, y1 = int(h * 0.76), int(h * 0.97)
    u = max(2, h // 200)
    a = draw(f"roundrectangle {x0},{y0} {x1},{y1} {w // 80},{w // 80}",
             fill=panel, stroke=accent, width=u * 2)
    if style == "wood":
        a += draw(*[f"line {x0 + 4},{y} {x1 - 4},{y}" for y in range(y0 + (y1 - y0) // 4, y1, (y1 - y0) // 4)],
                  stroke="#5a3a1a", width=u * 2)
        a += draw(*[f"circle {x},{y} {x + u * 2},{y}" for x in (x0 + 4 * u, x1 - 4 * u)
                    for y in (y0 + 4 * u, y1 - 4 * u)], fill="#c9b27c")
    if style == "alloy":
        a += draw(*[f"circle {x},{y} {x + u * 2},{y}" for x in (x0 + 5 * u, x1 - 5 * u)
                    for y in (y0 + 5 * u, y1 - 5 * u)], fill="#d5dbdb", stroke="#34495e", width=1)
    slot = int((y1 - y0) * 0.5)
    gap = slot // 4
    sx = x0 + (x1 - x0 - (6 * slot + 6 * gap)) // 2
    sy = y0 + (y1 - y0) // 8
    for i in range(6):
        x = sx + i * (slot + gap) + (gap if i >= 4 else 0)
        a += draw(f"roundrectangle {x},{sy} {x + slot},{sy + slot} {u * 2},{u * 2}",
                  fill=shade(accent, 0.55) if style != "dark" else "#ffffff30",
                  stroke=accent, width=u)
    by = sy + slot + gap
    bh = max(3, (y1 - y0) // 10)
    a += draw(f"rectangle {sx},{by} {x1 - (sx - x0)},{by + bh}", fill="#2fbf4f")
    a += draw(f"rectangle {sx},{by + bh + u} {sx + (x1 - x0) // 2},{by + 2 * bh + u}", fill="#3f7fdf")
    m = int(h * 0.22)
    mx, my = w - m - int(w * 0.015), h - m - int(h * 0.03)
    a += draw(f"rectangle {mx},{my} {mx + m},{my + m}", fill=panel, stroke=accent, width=u * 2)
    a += draw(f"line {mx + m // 8},{my + m - m // 8} {mx + m - m // 8},{my + m // 8}",
              stroke=shade(accent, 0.8), width=u * 3)
    a += draw(f"roundrectangle {w - int(w * 0.28)},{int(h * 0.02)} {w - int(w * 0.015)},{int(h * 0.08)} {u * 3},{u * 3}",
              fill=panel, stroke=accent, width=u)
    return a


def make_hud_preview(path, skin, number):
    w, h = skin["w"], skin["h"]
    top, bottom, panel, accent, text = skin["colours"]
    outline = "#000000" if skin["style"] != "ice" else "#ffffff"
    convert("-size", f"{w}x{h}", f"gradient:{top}-{bottom}",
            *hud_ornament(skin["style"], w, h, accent),
            *hud_mock(skin["style"], w, h, panel, accent),
            *text_args(skin["name"], h // 6, text, outline, "north", 0, int(h * 0.22)),
            *text_args(f"界面美化 {number}", h // 18, text, outline, "north", 0, int(h * 0.47)),
            *save_args(path))


# ---------------------------------------------------------------------------
# Map previews: a landscape in the map's colours


def map_scene(style, w, h, ground, water):
    rnd = Lcg(w * 31 + h)
    a = []
    horizon = int(h * 0.55)
    if style == "city":
        horizon = int(h * 0.72)     # below the title and subtitle
        x = 0
        while x < w:
            bw, bh = w // 16 + rnd.next(w // 16), h // 8 + rnd.next(h // 8)
            a += draw(f"rectangle {x},{horizon - bh} {x + bw},{h}", fill=shade("#3c4a5a", 0.8 + rnd.next(5) / 10))
            a += draw(*[f"rectangle {x + 6 + c * 12},{y} {x + 12 + c * 12},{y + 6}"
                        for c in range(max(1, (bw - 12) // 12))
                        for y in range(horizon - bh + 8, horizon, 16)], fill="#f5e6a8a0")
            x += bw + 4
        a += draw(f"rectangle 0,{horizon} {w},{h}", fill=ground)
        a += draw(*[f"bezier {rnd.next(w // 3)},{y} {w // 3},{y - 12} {2 * w // 3},{y + 12} {w},{y}"
                    for y in (h // 20, h // 2 - h // 40)],
                  fill="none", stroke="#ffffffa0", width=3)
        a += draw(f"polygon 0,{h} {w // 6},{h} {w},{horizon + h // 10} {w},{horizon}",
                  fill="#9aa5b1")
    elif style == "canyon":
        a += draw(f"polygon 0,{h // 3} {w // 4},{h // 4} {w // 3},{h} 0,{h}", fill="#4a2f5e")
        a += draw(f"polygon {w},{h // 4} {3 * w // 4},{h // 3} {2 * w // 3},{h} {w},{h}", fill="#4a2f5e")
        a += draw(f"polygon {w // 3},{h} {w // 4},{horizon} {3 * w // 4},{horizon} {2 * w // 3},{h}", fill=ground)
        a += draw(f"polygon {w // 2 - w // 80},{horizon} {w // 2 + w // 80},{horizon} "
                  f"{w // 2 + w // 30},{3 * h // 4} {w // 2 + w // 14},{h} {w // 2 - w // 20},{h} "
                  f"{w // 2 - w // 60},{3 * h // 4}", fill=water)
        for _ in range(20):
            x, y = rnd.next(w), rnd.next(h // 3)
            a += draw(f"circle {x},{y} {x + 2},{y}", fill="#e0c0ff")
    elif style == "snow":
        a += draw(f"polygon 0,{horizon} {w // 5},{h // 5} {2 * w // 5},{horizon} {3 * w // 5},{h // 4} {4 * w // 5},{horizon} {w},{h // 3} {w},{h} 0,{h}",
                  fill="#b7d7ee")
        a += draw(f"polygon {w // 5 - w // 20},{h // 5 + h // 10} {w // 5},{h // 5} {w // 5 + w // 20},{h // 5 + h // 10}",
                  f"polygon {3 * w // 5 - w // 20},{h // 4 + h // 10} {3 * w // 5},{h // 4} {3 * w // 5 + w // 20},{h // 4 + h // 10}",
                  fill="#ffffff")
        a += draw(f"rectangle 0,{int(h * 0.7)} {w},{h}", fill=ground)
        for _ in range(70):
            x, y, r = rnd.next(w), rnd.next(h), 2 + rnd.next(4)
            a += draw(f"circle {x},{y} {x + r},{y}", fill="#ffffff", stroke="#9cc9ea", width=1)
    elif style in ("beach", "nightbeach"):
        a += draw(f"rectangle 0,{horizon} {w},{h}", fill=water)
        a += draw(f"polygon 0,{h} 0,{int(h * 0.75)} {w // 3},{int(h * 0.72)} {w},{int(h * 0.85)} {w},{h}",
                  fill=ground)
        a += draw(*[f"line {x},{horizon + 20 + (x * 7) % (h // 6)} {x + w // 20},{horizon + 20 + (x * 7) % (h // 6)}"
                    for x in range(0, w, w // 12)], stroke="#ffffff80", width=3)
        r = h // 10
        sun = (w // 5, h // 5)
        sun_colour = "#ffd54f" if style == "beach" else "#f4f1de"
        a += draw(f"circle {sun[0]},{sun[1]} {sun[0] + r},{sun[1]}", fill=sun_colour)
        if style == "nightbeach":
            a += draw(f"circle {sun[0] + r // 2},{sun[1] - r // 4} {sun[0] + r + r // 2},{sun[1]}",
                      fill="#080f30")
            for _ in range(60):
                x, y = rnd.next(w), rnd.next(horizon)
                a += draw(f"circle {x},{y} {x + 2},{y}", fill="#ffffffc0")
        # A palm tree on the right.
        px, py = int(w * 0.82), int(h * 0.8)
        a += draw(f"bezier {px},{py} {px - w // 40},{py - h // 4} {px + w // 60},{py - h // 3} {px - w // 60},{py - h // 2}",
                  fill="none", stroke="#5d4037" if style == "beach" else "#2a1f14", width=w // 90)
        leaf = "#2e7d32" if style == "beach" else "#10301a"
        top = (px - w // 60, py - h // 2)
        a += draw(*[f"ellipse {top[0] + dx},{top[1] + dy} {w // 25},{h // 60} 0,360"
                    for dx, dy in [(-w // 28, 8), (w // 28, 8), (-w // 40, -h // 40), (w // 40, -h // 40)]],
                  fill=leaf)
    return a


def make_map_preview(path, m, number):
    w, h = m["w"], m["h"]
    top, bottom, ground, water, text = m["colours"]
    outline = "#ffffff" if style_is_light(m["style"]) else "#000000"
    convert("-size", f"{w}x{h}", f"gradient:{top}-{bottom}",
            *map_scene(m["style"], w, h, ground, water),
            *text_args(m["name"], h // 5, text, outline, "north", 0, int(h * 0.12)),
            *text_args(f"地图美化 {number}  {m['file']}", h // 16, text, outline, "north", 0, int(h * 0.38)),
            *save_args(path))


def style_is_light(style):
    return style in ("city", "snow", "beach")


# ---------------------------------------------------------------------------
# Hero pictures (980 x 500): a wide illustration without any text. Each hero
# has its own colours and its own emblem (a star whose point count and turn
# follow the hero's place in the list), so no two pictures look alike.


def hero_emblem(cx, cy, radius, points, turn):
    inner = radius * 0.45
    coords = []
    for i in range(points * 2):
        r = radius if i % 2 == 0 else inner
        a = math.pi * i / points + turn
        coords.append(f"{cx + r * math.sin(a):.0f},{cy - r * math.cos(a):.0f}")
    return "polygon " + " ".join(coords)


def make_hero_picture(path, number, title, dark, light):
    w, h = 980, 500
    points = 3 + (number - 1) % 6
    turn = (number - 1) * math.pi / 25
    convert("-size", f"{w}x{h}", f"gradient:{light}-{dark}",
            *draw(f"polygon 0,{h} {w // 3},{h} {w // 2 + w // 6},0 {w // 3},0", fill=shade(light, 1.15) + "60"),
            *draw(f"polygon {w // 2},{h} {w // 2 + w // 12},{h} {w - w // 8},0 {w - w // 5},0", fill="#ffffff22"),
            *draw(f"circle {w // 2},{h // 2} {w // 2 + h // 3},{h // 2}", fill=dark + "a0", stroke=light, width=8),
            *draw(hero_emblem(w // 2, h // 2, h // 4, points, turn), fill=shade(light, 1.4), stroke="#ffffff", width=4),
            *draw(f"circle {w // 2},{h // 2} {w // 2 + h // 16},{h // 2}", fill=dark),
            *save_args(path))


# ---------------------------------------------------------------------------
# Home pictures: animated GIFs (281 x 339, 30 ms a frame, looping)


def make_gif(path, base_args, frame_draws, tmp):
    w, h = HOME_SIZE
    base = tmp / f"{path.stem}-base.png"
    convert("-size", f"{w}x{h}", *base_args, "-strip", base)
    # One palette for every frame, taken from the first, so the still parts
    # stay the same colours and frame optimisation leaves only what moves.
    palette = tmp / f"{path.stem}-palette.png"
    convert(base, *frame_draws[0], "+dither", "-colors", 32, "-strip", palette)
    args = []
    for prims in frame_draws:
        args += ["(", base, *prims, ")"]
    convert(*args, "+dither", "-remap", palette, "-set", "delay", 3, "-set", "dispose", "none",
            "-loop", 0, "-layers", "Optimize", "-strip", path)


def make_home1(path, tmp):
    """欢迎使用 Keldra: a light sweeps along a bar and a star crosses the top."""
    frames = HOME_FRAMES[0]
    base = ["gradient:#0d2b52-#1f6fb2",
            *draw("roundrectangle 20,250 261,270 10,10", fill="#0a1e38", stroke="#7fd3ff", width=2),
            *text_args("Keldra", 58, "#ffffff", "#0a1e38", "north", 0, 70, stroke=5),
            *text_args("欢迎使用", 40, "#ffe680", "#0a1e38", "north", 0, 160, stroke=4)]
    draws = []
    for i in range(frames):
        x = 30 + (221 * i) // (frames - 1)
        sx = 20 + (241 * i) // (frames - 1)
        draws.append([*draw(f"roundrectangle 22,252 {x},268 8,8", fill="#7fd3ff"),
                      *draw(f"circle {x},260 {x + 11},260", fill="#ffffff", stroke="#7fd3ff", width=2),
                      *draw(f"polygon {sx},22 {sx + 5},36 {sx + 20},36 {sx + 8},45 {sx + 12},60 "
                            f"{sx},51 {sx - 12},60 {sx - 8},45 {sx - 20},36 {sx - 5},36",
                            fill="#ffe680")])
    make_gif(path, base, draws, tmp)


def make_home2(path, tmp):
    """英雄连招: the keys Q W E R light up in turn while a spark circles."""
    frames = HOME_FRAMES[1]
    keys = "QWER"
    base = ["gradient:#3a0a0a-#a8321e",
            *text_args("英雄连招", 52, "#ffffff", "#2a0505", "north", 0, 110, stroke=5),
            *text_args("一键释放", 28, "#ffd27f", "#2a0505", "north", 0, 180, stroke=3)]
    for k, key in enumerate(keys):
        x = 30 + k * 60
        base += draw(f"roundrectangle {x},250 {x + 44},294 6,6", fill="#2a0505", stroke="#ffd27f", width=2)
        base += text_args(key, 28, "#ffd27f", "#2a0505", "northwest", x + 12, 254, stroke=1)
    draws = []
    per_key = frames / len(keys)
    for i in range(frames):
        k = min(len(keys) - 1, int(i / per_key))
        x = 30 + k * 60
        # A spark moving round a circle, one turn over the whole animation.
        angle = 2 * math.pi * i / frames
        cx, cy = int(140 + 100 * math.cos(angle)), int(150 + 100 * math.sin(angle))
        draws.append([*draw(f"roundrectangle {x},250 {x + 44},294 6,6", fill="#ffd27f", stroke="#ffffff", width=2),
                      *text_args(keys[k], 28, "#2a0505", "#ffd27f", "northwest", x + 12, 254, stroke=1),
                      *draw(f"circle {cx},{cy} {cx + 7},{cy}", fill="#fff3b0", stroke="#ff8c1a", width=2)])
    make_gif(path, base, draws, tmp)


# ---------------------------------------------------------------------------
# About-page pictures (96 x 100): an avatar and three made-up code cards


def make_avatar(path):
    w, h = ABOUT_SIZE
    convert("-size", f"{w}x{h}", "gradient:#ffcf70-#f08a24",
            *draw("circle 48,40 48,18", fill="#ffffff"),
            *draw("ellipse 48,98 34,30 180,360", fill="#ffffff"),
            *draw("circle 40,38 40,35", "circle 56,38 56,35", fill="#4a2a00"),
            *draw("arc 38,40 58,54 20,160", fill="none", stroke="#4a2a00", width=2),
            *save_args(path))


def make_code_card(path, label, colour, seed):
    """A white card with an invented code-like square pattern (not a real code)."""
    w, h = ABOUT_SIZE
    n, cell = 21, 3
    ox, oy = (w - n * cell) // 2, 6
    rnd = Lcg(seed)
    squares = []

    def finder(cx, cy):
        return [f"rectangle {ox + cx * cell},{oy + cy * cell} {ox + (cx + 7) * cell - 1},{oy + (cy + 7) * cell - 1}"]

    for y in range(n):
        for x in range(n):
            in_finder = (x < 8 and y < 8) or (x > n - 9 and y < 8) or (x < 8 and y > n - 9)
            if not in_finder and rnd.next(2):
                squares.append(f"rectangle {ox + x * cell},{oy + y * cell} {ox + x * cell + cell - 1},{oy + y * cell + cell - 1}")
    finders = []
    for cx, cy in ((0, 0), (n - 7, 0), (0, n - 7)):
        finders += draw(*finder(cx, cy), fill="#000000")
        finders += draw(f"rectangle {ox + (cx + 1) * cell},{oy + (cy + 1) * cell} "
                        f"{ox + (cx + 6) * cell - 1},{oy + (cy + 6) * cell - 1}", fill="#ffffff")
        finders += draw(f"rectangle {ox + (cx + 2) * cell},{oy + (cy + 2) * cell} "
                        f"{ox + (cx + 5) * cell - 1},{oy + (cy + 5) * cell - 1}", fill="#000000")
    convert("-size", f"{w}x{h}", "xc:#ffffff",
            *draw(f"rectangle 0,0 {w - 1},{h - 1}", fill="none", stroke=colour, width=4),
            *draw(*squares, fill="#000000"), *finders,
            *draw(f"rectangle 2,{h - 28} {w - 3},{h - 3}", fill=colour),
            *text_args(label, 16, "#ffffff", colour, "south", 0, 6, stroke=1),
            *save_args(path))


# ---------------------------------------------------------------------------
# Program icon: a K on a blue tile, drawn at each size


def make_icon(path, tmp):
    layers = []
    for size in (16, 32, 48):
        s = size / 48
        out = tmp / f"icon{size}.png"
        convert("-size", f"{size}x{size}", "xc:none",
                *draw(f"roundrectangle 0,0 {size - 1},{size - 1} {max(2, int(8 * s))},{max(2, int(8 * s))}",
                      fill="#1f5fbf", stroke="#0b2d66", width=max(1, int(2 * s))),
                *draw(f"rectangle {int(13 * s)},{int(10 * s)} {int(20 * s)},{int(38 * s)}", fill="#ffffff"),
                *draw(f"polygon {int(19 * s)},{int(24 * s)} {int(31 * s)},{int(10 * s)} {int(39 * s)},{int(10 * s)} "
                      f"{int(25 * s)},{int(26 * s)}",
                      f"polygon {int(22 * s)},{int(23 * s)} {int(29 * s)},{int(23 * s)} {int(40 * s)},{int(38 * s)} "
                      f"{int(32 * s)},{int(38 * s)}", fill="#ffffff"),
                "-strip", f"PNG32:{out}")
        layers.append(out)
    convert(*layers, path)


# ---------------------------------------------------------------------------
# Archive-list texts


# ---------------------------------------------------------------------------
# Demo map archives for the local map server: ZIPs of stored (uncompressed)
# textures in the map's colours, a little over a megabyte each, so that a
# download is cut into five real parts.


def write_demo_maps(folder):
    """Writes mapN.zip and the same file under its GBK name (a hard link):
    the server is asked for the GBK bytes, tests read the ASCII name."""
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    for k, m in enumerate(MAPS, 1):
        plain = folder / f"map{k}.zip"
        with zipfile.ZipFile(plain, "w") as archive:
            for t in range(4 + k % 3):
                info = zipfile.ZipInfo(f"LEVELS/Map1/Scene/Textures/{m['style']}_{t}.dds", date_time=ZIP_TIME)
                info.compress_type = zipfile.ZIP_STORED
                info.create_system = 0
                info.external_attr = 0x20
                archive.writestr(info, dds_texture(m["colours"][t % len(m["colours"])], 0xFF, t + k, size=256))
        gbk = os.path.join(os.fsencode(str(folder)), m["file"].encode("gbk"))
        if os.path.lexists(gbk):
            os.unlink(gbk)
        os.link(os.fsencode(str(plain)), gbk)
    print(f"{len(MAPS)} demo map archives in {folder}")


def client_zips_texts():
    """The default list and one variant per map: GBK names joined by CR LF,
    no line end after the last name."""
    default = "\r\n".join(CLIENT_ZIPS).encode("gbk")
    texts = [default]
    for m in MAPS:
        texts.append(default + b"\r\n" + m["file"].encode("gbk"))
    assert len(texts[0]) == CLIENT_ZIPS_SIZE, len(texts[0])
    assert all(len(t) == CLIENT_ZIPS_MAP_SIZE for t in texts[1:])
    return texts


# ---------------------------------------------------------------------------
# Checks of what was written: formats, sizes and frame counts


def identify(path, fmt):
    out = subprocess.run(["identify", "-format", fmt, str(path)], check=True,
                         capture_output=True, text=True).stdout
    return out


def check_picture(path, kind, w, h, frames=1):
    lines = identify(path, "%m %w %h %T\n").split()
    got = [lines[i:i + 4] for i in range(0, len(lines), 4)]
    assert len(got) == frames, (path, len(got))
    assert got[0][0] == kind and int(got[0][1]) == w and int(got[0][2]) == h, (path, got[0])
    if frames > 1:
        assert all(int(f[3]) == 3 for f in got), path


# ---------------------------------------------------------------------------


def main():
    if not Path(FONT).exists():
        sys.exit(f"font missing: {FONT} (run scripts/setup.sh)")
    if ASSETS.exists():
        shutil.rmtree(ASSETS)
    for sub in ("packs", "previews", "heroes", "home", "about", "lists"):
        (ASSETS / sub).mkdir(parents=True)

    rc = []   # (BlobId number, asset path relative to data/)

    def add(number, path):
        rc.append((number, path.relative_to(DATA).as_posix()))

    write_pack(ASSETS / "packs/stock.zip", STOCK_ENTRIES, STOCK_COLOUR)
    add(100, ASSETS / "packs/stock.zip")
    for k, skin in enumerate(HUD_SKINS, 1):
        p = ASSETS / f"packs/skin{k}.zip"
        write_pack(p, skin["entries"], skin["texture"], skin.get("alpha", 0xFF))
        add(100 + k, p)

    for k, (title, dark, light) in enumerate(HEROES, 1):
        p = ASSETS / f"heroes/hero{k:02d}.jpg"
        make_hero_picture(p, k, title, dark, light)
        check_picture(p, "JPEG", 980, 500)
        add(200 + k, p)

    for k, skin in enumerate(HUD_SKINS, 1):
        p = ASSETS / f"previews/skin{k}.{skin['fmt']}"
        make_hud_preview(p, skin, k)
        check_picture(p, "PNG" if skin["fmt"] == "png" else "JPEG", skin["w"], skin["h"])
        add(300 + k, p)

    for k, m in enumerate(MAPS, 1):
        p = ASSETS / f"previews/map{k}.{m['fmt']}"
        make_map_preview(p, m, k)
        check_picture(p, "PNG" if m["fmt"] == "png" else "JPEG", m["w"], m["h"])
        add(400 + k, p)

    with tempfile.TemporaryDirectory() as t:
        tmp = Path(t)
        make_home1(ASSETS / "home/home1.gif", tmp)
        make_home2(ASSETS / "home/home2.gif", tmp)
        make_icon(DATA / "keldra.ico", tmp)
    for k, frames in enumerate(HOME_FRAMES, 1):
        p = ASSETS / f"home/home{k}.gif"
        check_picture(p, "GIF", *HOME_SIZE, frames)
        add(500 + k, p)

    lists = client_zips_texts()
    for k, text in enumerate(lists):
        p = ASSETS / ("lists/clientzips.txt" if k == 0 else f"lists/clientzips_map{k}.txt")
        p.write_bytes(text)
        add(600 + k, p)

    make_avatar(ASSETS / "about/avatar.png")
    make_code_card(ASSETS / "about/qq.png", "QQ", "#12b7f5", 101)
    make_code_card(ASSETS / "about/wechat.png", "微信", "#09bb07", 202)
    make_code_card(ASSETS / "about/alipay.png", "支付宝", "#1677ff", 303)
    for k, name in enumerate(("avatar", "qq", "wechat", "alipay"), 1):
        p = ASSETS / f"about/{name}.png"
        check_picture(p, "PNG", *ABOUT_SIZE)
        add(700 + k, p)

    lines = ["// The blocks Keldra carries, one RCDATA resource each, numbered as",
             "// BlobId in blobs.h. Written by make_artwork.py: run it again rather",
             "// than editing this file.", ""]
    lines += [f'{n} RCDATA "{p}"' for n, p in rc]
    (DATA / "resources.rc").write_text("\n".join(lines) + "\n", encoding="ascii")

    total = sum(f.stat().st_size for f in ASSETS.rglob("*") if f.is_file())
    print(f"{len(rc)} blocks, {total} bytes in {ASSETS.relative_to(DATA.parent)}")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--maps":
        write_demo_maps(sys.argv[2])
    elif len(sys.argv) == 1:
        main()
    else:
        sys.exit("usage: make_artwork.py [--maps FOLDER]")
