#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor from the repository
# root (it reads its texts from data/ relative to the working directory).
# Without a display, it starts the editor on a virtual display instead, saves
# a screenshot of its window to docs/screenshot.png and closes it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root"
editor="$root/build/app/savesEditor"

if [ -n "${DISPLAY:-}" ]; then
    exec "$editor"
fi

echo "No display: starting the editor on a virtual display to take a screenshot."
xvfb-run -a -s "-screen 0 1280x1024x24" "$root/scripts/screenshot.sh" "$editor" \
    "$root/docs/screenshot.png"
echo "Screenshot saved to docs/screenshot.png; the editor was closed."
