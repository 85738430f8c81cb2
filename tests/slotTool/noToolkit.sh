#!/usr/bin/env bash
# velmorra-slot must run where no window system is installed: none of the
# libraries it loads may be the toolkit's, GTK's or X11's.
set -euo pipefail
program="$1"
libraries="$(ldd "$program")"
echo "$libraries"
if echo "$libraries" | grep -Ei 'wx_|gtk|gdk|libX11|glib'; then
    echo "FAILED: $program loads a GUI library" >&2
    exit 1
fi
