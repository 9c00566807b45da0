#!/usr/bin/env bash
# GIFs for the decoder's tests, with ImageMagick's reading of each beside
# it: NAME.gif, NAME.rgba (every frame as ImageMagick composes it, 8-bit
# RGBA, one after the other) and NAME.delays (each frame's delay in
# hundredths, a line each).
#
#   make_gif_fixtures.sh OUT_DIR SOURCE_DIR
set -euo pipefail
out=$1
src=$2
mkdir -p "$out"
cd "$out"

cp "$src/data/assets/home/home1.gif" home1.gif
cp "$src/data/assets/home/home2.gif" home2.gif
# Every way a frame can leave the canvas, a local colour table on each later
# frame, transparency, placements away from the corner, and a zero delay.
convert -dispose none -delay 10 -size 40x30 xc:'#204060' \
  -dispose previous -delay 20 \( -size 12x10 xc:red -repage 40x30+3+4 \) \
  -dispose background -delay 30 \( -size 20x20 xc:none -fill blue -draw "circle 10,10 10,3" -repage 40x30+18+6 \) \
  -dispose none -delay 0 \( -size 10x10 gradient:yellow-purple -repage 40x30+25+15 \) \
  -dispose none -delay 7 \( -size 6x6 xc:white -repage 40x30+0+24 \) \
  -loop 0 disposals.gif
# Rows stored in four passes, many colours (long codes, table resets).
convert -size 97x61 plasma:fractal -seed 7 -colors 256 -interlace GIF interlaced.gif
# A first frame with transparent parts: they stay transparent.
convert -size 33x17 xc:none -fill '#c08020' -draw "rectangle 4,3 20,12" transparent.gif

for g in *.gif; do
  n=${g%.gif}
  convert "$g" -coalesce -depth 8 "rgba:$n.rgba"
  identify -format "%T\n" "$g" > "$n.delays"
done
