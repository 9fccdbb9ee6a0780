#!/usr/bin/env bash
# Installs the Debian packages Lettrune needs to build, run and test, if any is missing.
# Usage: scripts/install-deps.sh [run|test|bench]
set -euo pipefail
# libboost-dev: Boost.Multiprecision, header-only, for counts of any size in the engine.
# libxcb1-dev: the notification-area watch asks, over Qt's own X connection, whether
# a tray manager owns its selection.
packages=(cmake g++ make ccache qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libboost-dev)
case "${1:-run}" in
  test)
    # Xvfb, a tray panel and the X tools the end-to-end tests drive the program with.
    packages+=(xvfb xauth trayer xdotool xclip x11-utils imagemagick python3 libbenchmark-dev)
    # The engine's tests run on doctest, a header-only framework that builds for any target.
    packages+=(doctest-dev)
    # The system word list (/usr/share/dict/words) that the find strip's Words button reads,
    # for its end-to-end test and its benchmark.
    packages+=(wamerican)
    # Words within and phrases: the French and German lists they are tested with, and
    # Debian's anagram program `an`, run as a black-box peer by tests/cli/phrases_peer.sh.
    packages+=(wfrench wngerman an)
    # The phrase score's data (English commonness levels, WordNet) and the reference it is
    # checked against (tools/ranking, Python).
    packages+=(scowl wordnet-base)
    # The engine's tests as Windows programs: the mingw-w64 cross compiler, and wine to run them.
    packages+=(g++-mingw-w64-x86-64-posix wine64 wine)
    # The engine's fuzzer: clang with libFuzzer and its sanitizer runtimes.
    packages+=(clang libfuzzer-14-dev)
    # The layout check (tools/check-format.sh, ctest's format).
    packages+=(clang-format)
    # dbus-launch (so the no-autolaunch check can fail), a private session bus and Gio for
    # the StatusNotifierItem host stand-in, Qt's own translations (German Yes/No).
    packages+=(dbus-x11 dbus-daemon python3-gi qt6-translations-l10n)
    # The accessibility bus and registry, and the Python client a screen reader uses.
    packages+=(at-spi2-core python3-pyatspi)
    # Real notification areas the tray tests start themselves: xfce4-panel's (XEmbed and
    # StatusNotifierItem, drawing the DBusMenu) with its settings daemon, swaybar's on a
    # headless sway with Qt's Wayland platform and grim for its screenshot, and a
    # clipboard manager that keeps a copy after the program leaves.
    packages+=(xfce4-panel xfconf sway grim qt6-wayland xfce4-clipman)
    # The packaging check: validators for the desktop entry and the metainfo, the SVG
    # renderer for the icons, the manual page's tools, and what cpack and lintian need.
    packages+=(desktop-file-utils appstream librsvg2-bin man-db groff-base gzip file dpkg-dev lintian) ;;
  bench)
    # An X server to show the list on, and the Python peer the display benchmark runs.
    packages+=(xvfb python3 python3-more-itertools libbenchmark-dev) ;;
esac
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi
