#!/usr/bin/env bash
# Installs what building and running the editor needs (if missing), builds
# the editor and velmorra-slot (no tests, see build.sh --run), and starts the editor from the repository root (it reads its texts from
# data/ relative to the working directory); arguments go to the editor, so
# `scripts/run.sh some.save` opens that slot.
# Without a display, it starts the editor on a virtual display instead, saves
# a screenshot of its window to $SCREENSHOT (default: build/screenshot.png,
# outside the tracked files) and closes it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"
if [ -n "${DISPLAY:-}" ]; then
    "$root/scripts/install-deps.sh" build
else
    "$root/scripts/install-deps.sh" build screenshot
fi
BUILD_DIR="$build_dir" "$root/scripts/build.sh" --run
editor="$build_dir/app/savesEditor"
# Relative slot paths are meant from where run.sh was called.
arguments=()
for argument in "$@"; do
    case "$argument" in
    -* | /*) arguments+=("$argument") ;;
    *) arguments+=("$PWD/$argument") ;;
    esac
done
screenshot="${SCREENSHOT:-$build_dir/screenshot.png}"
case "$screenshot" in /*) ;; *) screenshot="$PWD/$screenshot" ;; esac
cd "$root"

if [ -n "${DISPLAY:-}" ]; then
    exec "$editor" "${arguments[@]}"
fi

echo "No display: starting the editor on a virtual display to take a screenshot."
xvfb-run -a -s "-screen 0 1280x1024x24" "$root/scripts/screenshot.sh" "$editor" "$screenshot"
echo "Screenshot saved to $screenshot; the editor was closed."
