#!/usr/bin/env bash
# Screenshots of every page and dialog of TavrimelHub (Home with My Lights and the live-mode
# cards, a scene tile applying and applied, Scenes, the scene editor, the desktop capture and
# music editors, music playing without a sound output, Third-party, FAQ, Options and its language
# list, Update, About, the discovery dialog, the device editor and the tray menu) in English,
# Arabic, Japanese and Korean, on a bare window manager and under a compositing manager
# (xcompmgr), into build-test/screenshots/<en|ar|ja|ko>-<none|xcompmgr>/
# <page>.png. Run it as root: the program and its children run in the test LAN, on a private X
# display (Xvfb).
#
#   scripts/page-screenshots.sh              build what it needs (sanitizer build), then run it
#   scripts/page-screenshots.sh --no-build   run the last build
#
# It takes a few minutes (four starts of the program with simulated lights), so it is not part of
# the test suite; scripts/readme-images.sh runs it for the README's pictures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-test

case "${1:-}" in
    "") "$root/scripts/setup.sh"
        "$root/scripts/build.sh" test kiv_page_tour ;;
    --no-build) ;;
    *) echo "usage: $0 [--no-build]" >&2; exit 2 ;;
esac

# What the tests get from CTest: temporary and runtime files of this run alone, no GL driver and
# no session bus (libdbus would start one that outlives the run).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp" "$work/runtime"
chmod 700 "$work/runtime"
chmod 1777 "$work/tmp"
cd "$build/bin"
# One TavrimelHub at a time on this machine (a running one ends the others of its name).
env LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 KIV_SOURCE_DIR="$root" \
    TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime" QT_XCB_GL_INTEGRATION=none \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/no-session-bus" \
    flock /tmp/tavrimelhub.lock "$root/scripts/testlan.sh" "$root/scripts/xvfb.sh" "$build/bin/kiv_page_tour"
echo "page-screenshots: $(find "$build/screenshots" -mindepth 2 -path '*-none/*.png' -o -mindepth 2 -path '*-xcompmgr/*.png' | wc -l) pictures in $build/screenshots/"
