#!/usr/bin/env bash
# Checks the program's icon files and desktop entry against the drawn pictures, and
# what an install puts where.
# Usage: desktop_files.sh <source dir> <build dir>
# Exit status 0 on success, 1 with the reasons on failure, 77 without ImageMagick or
# librsvg's rsvg-convert.
set -uo pipefail
source_dir="${1:?source dir}"
build_dir="${2:?build dir}"
for tool in identify compare rsvg-convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
assets="$source_dir/assets"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# same_pixels A B: every pixel (colour and transparency) the same.
same_pixels() {
  local differing
  differing="$(compare -metric AE "$1" "$2" null: 2>&1)"
  [ "$differing" = 0 ] || fail "$2 differs from $1 in $differing pixels"
}

for size in 32 16; do
  xpm="$assets/lettrune-$size.xpm"
  colours="$(sed -n '3p' "$xpm" | awk '{ print $3 }')"
  [ "$colours" -le 17 ] || fail "$xpm has $colours colours (16 and transparency at most)"
  png="$assets/lettrune-$size.png"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "$png is not ${size}x${size}"
  same_pixels "$xpm" "$png"
done

# The .ico's directory: 2 pictures; the 32x32 one, then the 16x16 one, each with 16
# palette colours, 1 plane and 4 bits per pixel (width, height, colours, 0, planes as
# 16 bits, bits per pixel as 16 bits).
bytes() { od -An -tu1 -j"$1" -N"$2" "$assets/lettrune.ico" | xargs; }
[ "$(bytes 4 2)" = "2 0" ] || fail "lettrune.ico holds $(bytes 4 2) pictures, not 2 0"
[ "$(bytes 6 8)" = "32 32 16 0 1 0 4 0" ] || fail "lettrune.ico's first picture is '$(bytes 6 8)', not 32x32, 16 colours, 4 bits"
[ "$(bytes 22 8)" = "16 16 16 0 1 0 4 0" ] || fail "lettrune.ico's second picture is '$(bytes 22 8)', not 16x16, 16 colours, 4 bits"
same_pixels "$assets/lettrune-32.xpm" "$assets/lettrune.ico[0]"
same_pixels "$assets/lettrune-16.xpm" "$assets/lettrune.ico[1]"

# The larger icons are the scalable picture rendered at their sizes (within a little
# antialiasing, which renderers' versions may draw differently).
rendered="$(mktemp -d)"
for size in 48 64 128 256; do
  png="$assets/lettrune-$size.png"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "$png is not ${size}x${size}"
  rsvg-convert --width "$size" --height "$size" "$assets/lettrune.svg" -o "$rendered/$size.png"
  differing="$(compare -metric AE -fuzz 5% "$rendered/$size.png" "$png" null: 2>&1)"
  [ "$differing" -le $((size * size / 100)) ] 2>/dev/null \
    || fail "$png differs from lettrune.svg rendered at $size pixels in $differing pixels"
done
rm -rf "$rendered"

desktop="$assets/lettrune.desktop"
for line in '[Desktop Entry]' 'Type=Application' 'Name=Lettrune' 'Exec=lettrune' 'Icon=lettrune' 'Categories=Utility;'; do
  grep -qxF "$line" "$desktop" || fail "$desktop lacks the line '$line'"
done

prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
if cmake --install "$build_dir" --prefix "$prefix" >"$prefix.log" 2>&1; then
  [ -x "$prefix/bin/lettrune" ] || fail "no program installed in bin"
  cmp -s "$desktop" "$prefix/share/applications/lettrune.desktop" || fail "desktop entry not installed"
  for size in 16 32 48 64 128 256; do
    cmp -s "$assets/lettrune-$size.png" "$prefix/share/icons/hicolor/${size}x${size}/apps/lettrune.png" \
      || fail "the ${size}x${size} icon is not installed as hicolor/${size}x${size}/apps/lettrune.png"
  done
  cmp -s "$assets/lettrune.svg" "$prefix/share/icons/hicolor/scalable/apps/lettrune.svg" \
    || fail "the scalable icon is not installed as hicolor/scalable/apps/lettrune.svg"
else
  fail "cmake --install failed: $(cat "$prefix.log")"
fi
rm -f "$prefix.log"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: icon files match the pictures; the desktop entry and icons install"
