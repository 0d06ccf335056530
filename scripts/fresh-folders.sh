#!/usr/bin/env bash
# Runs a test in its private folders, emptied first: blocks and sockets that an earlier run left
# behind (a run that was killed cannot remove its own) must not reach this one.
#
#   scripts/fresh-folders.sh DIR COMMAND...     DIR holds the test's tmp/ and runtime/
set -euo pipefail
dir=$1
shift
# The folder lies in the shared /tmp: one that another user made first is refused, not used.
mkdir -p "$dir"
if [ -L "$dir" ] || [ "$(stat -c %u "$dir")" != "$(id -u)" ]; then
    echo "fresh-folders: $dir belongs to another user or is a link; remove it and run again" >&2
    exit 1
fi
chmod 0755 "$dir"
rm -rf "$dir/tmp" "$dir/runtime"
# Some tests run a helper as another user, which shares the temporary folder as it would /tmp.
mkdir -m 0777 "$dir/tmp"
mkdir -m 0700 "$dir/runtime"
exec "$@"
