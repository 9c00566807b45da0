#!/usr/bin/env bash
# Archives of one folder made by other tools, each beside Info-ZIP unzip's
# extraction of it, for the Win32 test that extracts them under Wine:
#   make_reference.sh OUTDIR
# OUTDIR/<tool>.zip and OUTDIR/<tool>.ref/ (unzip -o of it, names in UTF-8 on
# disk, as Wine reads them), and OUTDIR/archives.txt naming the tools.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$1
rm -rf "$out"
mkdir -p "$out/source"
export LC_ALL=C.UTF-8
cd "$out/source"
mkdir -p "纹理 目录/深 层" "empty folder" "誠意"
printf 'texture' > "纹理 目录/深 层/Clarity_HUDAtlas.dds"
head -c 70000 /dev/zero | tr '\0' 'x' > "纹理 目录/big.dds"
: > "empty file"
printf 'gbk 5C' > "誠意/誠意.txt"
printf 'long' > "$(printf 'L%.0s' $(seq 246)).dds"
printf 'plain' > plain.txt

make() {  # name, command making ARCHIVE in the source folder
  local name=$1; shift
  (cd "$out/source" && "$@")
  echo "$name" >> "$out/archives.txt"
}
make python-utf8 python3 "$here/make_archive.py" . "$out/python-utf8.zip" utf8 deflate
make bsdtar bsdtar --format zip -cf "$out/bsdtar.zip" .
make bsdtar-gbk-stored bsdtar --format zip --options zip:hdrcharset=CP936,zip:compression=store -cf "$out/bsdtar-gbk-stored.zip" .
make 7zip 7zz a -tzip -bso0 -bsp0 "$out/7zip.zip" .
for name in $(cat "$out/archives.txt"); do
  unzip -o -qq "$out/$name.zip" -d "$out/$name.ref"
done
# unzip writes names without the UTF-8 flag as their bytes: those are GBK
# here, renamed to UTF-8 for Wine to read.
python3 - "$out/bsdtar-gbk-stored.ref" <<'PY'
import os, sys
for folder, dirs, files in os.walk(os.fsencode(sys.argv[1]), topdown=False):
    for name in dirs + files:
        try:
            name.decode("utf-8")
        except UnicodeDecodeError:
            os.rename(os.path.join(folder, name), os.path.join(folder, name.decode("gbk").encode("utf-8")))
PY
