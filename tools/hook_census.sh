#!/bin/sh
# Writes the hook census source: tools/hook_census.sh OUTPUT ROOT HEADER...
set -e
out="$1"; root="$2"; shift 2
awk -v root="$root" -f "$(dirname "$0")/hook_census.awk" "$@" > "$out.tmp"
mv "$out.tmp" "$out"
