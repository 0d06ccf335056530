#!/usr/bin/env bash
# Refreshes the README's pictures (docs/images/) from the screenshots of the journey test and of
# the page tour (scripts/page-screenshots.sh: every page in four languages, with and without a
# compositing manager), so that they show the windows as they are now. Run it when a window changes, as root
# (both run in the test LAN):
#
#   scripts/readme-images.sh           build what they need (sanitizer build), run them, copy
#   scripts/readme-images.sh --no-run  copy from the last run's screenshots (build-test/screenshots/)
#
# Each picture is the screenshot trimmed to the windows on it and scaled to at most 1200 pixels wide.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-test
images=$root/docs/images
Width=1200
# screenshot under build-test/screenshots/ : README picture
Chosen=(
    en-xcompmgr/home.png:my-lights
    ar-xcompmgr/home.png:home-arabic
    en-xcompmgr/device-editor.png:device-editor
    journey-05-capture-red-green.png:desktop-capture
    journey-06-music-playing.png:music
    journey-07-chroma-zones.png:chroma-zones
)

if [ "${1:-}" != "--no-run" ]; then
    [ $# -eq 0 ] || { echo "usage: $0 [--no-run]" >&2; exit 2; }
    "$root/scripts/setup.sh"
    "$root/scripts/build.sh" test tst_journey_e2e kiv_page_tour kivscreenshot
    rm -f "$build"/screenshots/journey-*.png
    # One TavrimelHub at a time on this machine (a running one ends the others of its name).
    (cd "$build" && flock /tmp/tavrimelhub.lock ctest -R '^tst_journey_e2e$' --output-on-failure)
    "$root/scripts/page-screenshots.sh" --no-build
fi

mkdir -p "$images"
missing=0
for pair in "${Chosen[@]}"; do
    shot=$build/screenshots/${pair%%:*}
    picture=$images/${pair#*:}.png
    if [ ! -s "$shot" ]; then
        echo "readme-images: no $shot" >&2
        missing=1
        continue
    fi
    QT_QPA_PLATFORM=offscreen "$build/bin/kivscreenshot" --trim --width "$Width" --input "$shot" "$picture"
    echo "$picture: $(du -k "$picture" | cut -f1) KiB"
done
exit "$missing"
