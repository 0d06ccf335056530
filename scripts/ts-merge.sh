#!/usr/bin/env bash
# git merge driver for translation files: the union of both sides' messages.
# Set up once per clone:
#   git config merge.tsunion.driver 'scripts/ts-merge.sh %O %A %B'
# (.gitattributes names the driver for gui/translations/*.ts.)
set -euo pipefail
ours=$2
theirs=$3
lconvert -i "$ours" "$theirs" -o "$ours.merged" && mv "$ours.merged" "$ours"
