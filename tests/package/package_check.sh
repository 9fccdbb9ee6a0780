#!/usr/bin/env bash
# Checks what an install puts where and the Debian package built from it, as a
# distribution's tools would: installs into a temporary DESTDIR under /usr, validates the
# desktop entry (desktop-file-validate) and the AppStream metainfo (appstreamcli, no
# network), checks the icons and the manual page, then builds the .deb with cpack and
# runs lintian on it, failing on any error (E:) it reports.
# Usage: package_check.sh <source dir> <build dir>   (the program built in <build dir>)
# Exit status 0 on success, 1 with the reasons on failure.
set -uo pipefail
source_dir="${1:?source dir}"
build_dir="${2:?build dir}"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for tool in desktop-file-validate appstreamcli lintian cpack dpkg-deb dpkg-shlibdeps identify man; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh test installs it)"; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/root"

# What an install puts where -------------------------------------------------------------
if ! DESTDIR="$root" cmake --install "$build_dir" --prefix /usr >"$work/install.log" 2>&1; then
  fail "cmake --install failed: $(cat "$work/install.log")"
  exit 1
fi
usr="$root/usr"
[ -x "$usr/bin/lettrune" ] || fail "no program in /usr/bin"
[ -x "$usr/bin/lettrune-list" ] || fail "no lettrune-list in /usr/bin"
desktop="$usr/share/applications/lettrune.desktop"
metainfo="$usr/share/metainfo/io.github.lettrune.lettrune.metainfo.xml"
[ -f "$desktop" ] || fail "no desktop entry in /usr/share/applications"
[ -f "$metainfo" ] || fail "no metainfo in /usr/share/metainfo"
for size in 16 32 48 64 128 256; do
  icon="$usr/share/icons/hicolor/${size}x${size}/apps/lettrune.png"
  if [ -f "$icon" ]; then
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "$icon is not ${size}x${size}"
  else
    fail "no ${size}x${size} icon in hicolor"
  fi
done
svg="$usr/share/icons/hicolor/scalable/apps/lettrune.svg"
if [ -f "$svg" ]; then
  [ "$(identify -format '%m' "$svg" 2>/dev/null)" = SVG ] || fail "the scalable icon is not an SVG picture"
else
  fail "no scalable icon in hicolor"
fi
for page in lettrune lettrune-list; do
  manpage="$usr/share/man/man1/$page.1.gz"
  if [ -f "$manpage" ]; then
    man -l "$manpage" 2>/dev/null | grep -q '^NAME' || fail "the manual page $page(1) does not render"
    warnings="$(zcat "$manpage" | LC_ALL=C.UTF-8 groff -ww -z -man 2>&1)"
    [ -z "$warnings" ] || fail "groff warns about the manual page $page(1): $warnings"
  else
    fail "no manual page $page(1) in /usr/share/man/man1"
  fi
done
for doc in copyright changelog.gz; do
  [ -f "$usr/share/doc/lettrune/$doc" ] || fail "no $doc in /usr/share/doc/lettrune"
done

# The desktop entry and the metainfo, as distributions check them --------------------------
desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 && [ ! -s "$work/desktop.log" ] \
  || fail "desktop-file-validate: $(cat "$work/desktop.log")"
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/metainfo.log" 2>&1 \
  || fail "appstreamcli validate: $(cat "$work/metainfo.log")"
grep -q '<release version="1.1.3"' "$metainfo" || fail "the metainfo has no release 1.1.3"
grep -q '<screenshot type="default">' "$metainfo" || fail "the metainfo has no default screenshot"
grep -q '<launchable type="desktop-id">lettrune.desktop</launchable>' "$metainfo" \
  || fail "the metainfo does not launch lettrune.desktop"

# The Debian package -------------------------------------------------------------------------
if ! cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1; then
  fail "cpack failed: $(cat "$work/cpack.log")"
else
  deb="$(ls "$work"/deb/lettrune_1.1.3_*.deb 2>/dev/null | head -1)"
  if [ -z "$deb" ]; then
    fail "cpack made no lettrune_1.1.3_<arch>.deb: $(ls "$work/deb")"
  else
    field() { dpkg-deb -f "$deb" "$1"; }
    [ "$(field Package)" = lettrune ] || fail "package name '$(field Package)'"
    [ "$(field Section)" = utils ] || fail "section '$(field Section)'"
    field Depends | grep -q 'libqt6widgets6' || fail "Depends lacks Qt's widgets library: '$(field Depends)'"
    field Depends | grep -q 'libc6' || fail "Depends lacks the C library: '$(field Depends)'"
    dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/contents"
    for path in ./usr/bin/lettrune ./usr/bin/lettrune-list ./usr/share/applications/lettrune.desktop \
                ./usr/share/metainfo/io.github.lettrune.lettrune.metainfo.xml \
                ./usr/share/icons/hicolor/256x256/apps/lettrune.png ./usr/share/icons/hicolor/scalable/apps/lettrune.svg \
                ./usr/share/man/man1/lettrune.1.gz ./usr/share/man/man1/lettrune-list.1.gz ./usr/share/doc/lettrune/copyright ./usr/share/doc/lettrune/changelog.gz; do
      grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
    done
    # Lintian's own profile; E: lines are errors. Run as root, it needs to be told so.
    lintian --allow-root --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1
    if grep -q '^E: ' "$work/lintian.log"; then
      fail "lintian reports errors:"
      grep '^E: ' "$work/lintian.log"
    fi
    echo "lintian on $(basename "$deb"): $(grep -c '^E: ' "$work/lintian.log") errors, $(grep -c '^W: ' "$work/lintian.log") warnings"
    grep '^W: ' "$work/lintian.log"
  fi
fi

[ "$failures" -eq 0 ] || exit 1
echo "PASS: install layout, desktop entry, metainfo, manual pages and the Debian package"
