#!/usr/bin/env bash
# Installs what the suite needs to build, run and test on Debian 12. Quick when all is there.
set -euo pipefail

packages=(
    cmake ninja-build g++ make ccache pkg-config git
    qtbase5-dev qtbase5-dev-tools libqt5sql5-sqlite
    libprotobuf-dev protobuf-compiler
    libquazip5-dev
    libavutil-dev libswresample-dev
    libx11-dev libpulse-dev
    iproute2 util-linux procps gdb
    python3 python3-pyftpdlib
    xvfb xauth openbox xdotool x11-xserver-utils x11-utils
    qttools5-dev qttools5-dev-tools librsvg2-bin
    fonts-dejavu-core fonts-droid-fallback fonts-ipaexfont-gothic fonts-nanum
    libqt5x11extras5-dev xcompmgr
    libxcb1-dev libxcb-shm0-dev libxcb-randr0-dev libxcb-dpms0-dev
    dbus
    pulseaudio pulseaudio-utils
    mariadb-server libqt5sql5-mysql
    clang-14 libclang-rt-14-dev lld
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "setup: these packages are missing and installing them needs root" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    # Installing a server package must not start its service (the database tests start their
    # own servers): a policy that refuses every start, unless the machine has one already.
    policy=/usr/sbin/policy-rc.d
    if [ ! -e "$policy" ]; then
        printf '#!/bin/sh\nexit 101\n' >"$policy"
        chmod 755 "$policy"
        trap 'rm -f "$policy"' EXIT
    fi
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
