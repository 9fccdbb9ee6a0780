#!/usr/bin/env bash
# Makes the program's icon files for desktops from the two drawn pictures
# (assets/lettrune-32.xpm and assets/lettrune-16.xpm, made by tools/make-icons.py):
#   assets/lettrune.ico     both pictures, 4 bits per pixel (16 colours), for Windows builds
#   assets/lettrune-32.png  and assets/lettrune-16.png, palette PNGs for Linux desktops
# Needs ImageMagick's convert. The outputs carry no dates, so running it again on the
# same pictures gives the same files. Run from anywhere; writes into assets/.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v convert >/dev/null || { echo "make-icon-files: ImageMagick's convert is needed" >&2; exit 1; }

for size in 32 16; do
  convert "assets/lettrune-$size.xpm" -strip -define png:exclude-chunks=date,time \
    "PNG8:assets/lettrune-$size.png"
done
# Largest picture first, as Windows expects; 16 colours each.
convert assets/lettrune-32.xpm assets/lettrune-16.xpm -colors 16 assets/lettrune.ico
echo "wrote assets/lettrune.ico, assets/lettrune-32.png, assets/lettrune-16.png"
