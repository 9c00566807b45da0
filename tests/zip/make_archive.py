#!/usr/bin/env python3
"""Makes a ZIP archive of a folder with Python's zipfile, for the ZIP
differential test: make_archive.py FOLDER ARCHIVE utf8|gbk deflate|store

utf8: names as the folder's (UTF-8) file names; zipfile sets the UTF-8 flag
on every name that is not ASCII. gbk: the folder's names are GBK bytes and go
into the archive as they are, without the flag, as a Chinese Windows writes
them. Folders get entries of their own, empty ones included."""
import os
import sys
import zipfile

src, out, naming, method = sys.argv[1:5]
compression = zipfile.ZIP_STORED if method == "store" else zipfile.ZIP_DEFLATED
root = os.fsencode(src)


class RawName(zipfile.ZipInfo):
    """An entry whose name goes into the archive as the bytes given."""
    __slots__ = ("raw",)

    def _encodeFilenameFlags(self):
        return self.raw, self.flag_bits


def add(archive, path, name):
    """name: the entry's name as bytes of the folder's file name."""
    if naming == "gbk":
        info = RawName.from_file(path, arcname=name.decode("latin-1"))
        info.raw = name + (b"/" if info.is_dir() else b"")
    else:
        info = zipfile.ZipInfo.from_file(path, arcname=name.decode("utf-8"))
    if info.is_dir():
        archive.writestr(info, b"")
    else:
        with open(path, "rb") as f:
            archive.writestr(info, f.read(), compress_type=compression)


with zipfile.ZipFile(out, "w", compression) as archive:
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        relative = os.path.relpath(folder, root)
        for name in sorted(dirs) + sorted(files):
            entry = name if relative == b"." else relative + b"/" + name
            add(archive, os.path.join(folder, name), entry)
