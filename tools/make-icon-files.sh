#!/usr/bin/env bash
# Makes the program's icon files for desktops from the two drawn pictures
# (assets/lettrune-32.xpm and assets/lettrune-16.xpm, made by tools/make-icons.py):
#   assets/lettrune.ico     both pictures, 4 bits per pixel (16 colours), for Windows builds
#   assets/lettrune-32.png  and assets/lettrune-16.png, palette PNGs for Linux desktops
# and, from the scalable picture assets/lettrune.svg, the larger icons that software
# centres and high-resolution desktops show:
#   assets/lettrune-48.png, -64, -128 and -256
# Needs ImageMagick's convert and librsvg's rsvg-convert. The outputs carry no dates, so
# running it again on the same pictures gives the same files. Run from anywhere; writes
# into assets/.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in convert rsvg-convert; do
  command -v "$tool" >/dev/null || {
    echo "make-icon-files: $tool is needed (apt-get install imagemagick librsvg2-bin)" >&2
    exit 1
  }
done

for size in 32 16; do
  convert "assets/lettrune-$size.xpm" -strip -define png:exclude-chunks=date,time \
    "PNG8:assets/lettrune-$size.png"
done
# Largest picture first, as Windows expects; 16 colours each.
convert assets/lettrune-32.xpm assets/lettrune-16.xpm -colors 16 assets/lettrune.ico
for size in 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" assets/lettrune.svg \
    | convert - -strip -define png:exclude-chunks=date,time "PNG32:assets/lettrune-$size.png"
done
echo "wrote assets/lettrune.ico and assets/lettrune-{16,32,48,64,128,256}.png"
