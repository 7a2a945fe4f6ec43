#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the program's three images with ImageMagick. Run it here to redraw them.
set -euo pipefail
cd "$(dirname "$0")"

# The window icon: a pencil-style sketch of a sensor box with a speaker and sound waves.
# The strokes wobble a little on purpose, as a hand would draw them.
convert -size 446x446 xc:white -fill none -stroke '#202020' -strokewidth 7 \
  -draw "stroke-linecap round stroke-linejoin round
         path 'M 62,150 C 64,148 180,146 228,149 C 231,200 229,290 230,318 C 180,321 100,320 61,317 C 59,260 63,190 62,150 Z'
         path 'M 96,188 C 120,186 150,187 176,189 C 178,205 177,215 176,226 C 150,228 120,227 95,225 Z'
         path 'M 90,268 C 96,262 104,262 109,268 C 112,276 104,282 97,280'
         path 'M 136,270 C 150,268 170,269 196,271'
         path 'M 228,200 C 250,196 262,190 280,172 C 283,230 284,260 282,296 C 262,278 248,270 229,268'
         path 'M 310,196 C 326,214 328,252 311,272'
         path 'M 336,170 C 364,204 366,262 337,298'
         path 'M 362,142 C 404,196 404,272 363,326'
         path 'M 120,150 C 118,120 126,96 148,76'
         path 'M 144,70 C 150,64 158,66 160,74'
         path 'M 68,360 C 150,356 260,362 384,358'" \
  -colorspace Gray -quality 92 icon.jpg

# Toolbar icons: a black circle with a check mark, and with an upward arrow, on transparency.
convert -size 512x512 xc:none -fill none -stroke black -strokewidth 34 \
  -draw "circle 256,256 256,38" \
  -draw "stroke-linecap round stroke-linejoin round polyline 148,268 226,346 370,176" \
  -strip -define png:exclude-chunks=date,time PNG32:check_icon.png
convert -size 512x512 xc:none -fill none -stroke black -strokewidth 34 \
  -draw "circle 256,256 256,38" \
  -draw "stroke-linecap round stroke-linejoin round line 256,388 256,136" \
  -draw "stroke-linecap round stroke-linejoin round polyline 160,232 256,136 352,232" \
  -strip -define png:exclude-chunks=date,time PNG32:arrow_icon.png

# The desktop icon in the usual hicolor sizes, from the window icon.
for size in 48 64 128 256; do
  mkdir -p "../desktop/icons/${size}x${size}"
  convert icon.jpg -resize "${size}x${size}" -strip -define png:exclude-chunks=date,time "PNG24:../desktop/icons/${size}x${size}/org.quimbelo.configurador.png"
done
