#!/usr/bin/env bash
# Refreshes the README's pictures (docs/images/) from the journey test's screenshots, so that they
# show the windows as they are now. Run it when a window changes, as root (the journey runs in
# the test LAN):
#
#   scripts/readme-images.sh           build what the journey needs (sanitizer build), run it, copy
#   scripts/readme-images.sh --no-run  copy from the last run's screenshots (build-test/screenshots/)
#
# Each picture is the screenshot trimmed to the windows on it and scaled to at most 1200 pixels wide.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-test
images=$root/docs/images
Width=1200
# journey screenshot : README picture
Chosen=(
    02-my-lights:my-lights
    03-device-editor:device-editor
    05-capture-red-green:desktop-capture
    06-music-playing:music
    07-chroma-zones:chroma-zones
)

if [ "${1:-}" != "--no-run" ]; then
    [ $# -eq 0 ] || { echo "usage: $0 [--no-run]" >&2; exit 2; }
    "$root/scripts/setup.sh"
    export CCACHE_DIR=${CCACHE_DIR:-$root/.ccache}
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKIV_SANITIZE=ON -DKIV_BUILD_TESTS=ON -DKIV_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build "$build" --parallel "${KIV_JOBS:-$(nproc)}" --target tst_journey_e2e kivscreenshot
    rm -f "$build"/screenshots/journey-*.png
    # One TavrimelHub at a time on this machine (a running one ends the others of its name).
    (cd "$build" && flock /tmp/tavrimelhub.lock ctest -R '^tst_journey_e2e$' --output-on-failure)
fi

mkdir -p "$images"
missing=0
for pair in "${Chosen[@]}"; do
    shot=$build/screenshots/journey-${pair%%:*}.png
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
