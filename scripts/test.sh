#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite on a
# virtual X display.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root"
xvfb-run -a -s "-screen 0 1600x1200x24" \
    ctest --test-dir "$root/build" --output-on-failure -j2
