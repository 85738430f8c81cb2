#!/usr/bin/env bash
# The real editor, with GTK's accessibility bridge on, read from outside by a
# screen reader's library (pyatspi): on a display and a session bus of its
# own, so that the accessibility bus started for it serves no other test.
set -euo pipefail
editor="$1"
source_dir="$2"
here="$(dirname "${BASH_SOURCE[0]}")"
# Debian's Python, where python3-pyatspi installs (a python3 earlier on the
# PATH may lack it).
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null ||
    { echo "FAILED: pyatspi is not installed (python3-pyatspi, scripts/install-deps.sh checks)"; exit 1; }
unset NO_AT_BRIDGE AT_SPI_BUS_ADDRESS
export GSETTINGS_BACKEND=memory
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" \
    "$python" "$here/assistiveTechnology.py" "$editor" "$source_dir"
