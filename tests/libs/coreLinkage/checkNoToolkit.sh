#!/usr/bin/env bash
# Runs a program built from the core libraries and fails when it links, or
# holds a symbol of, the toolkit or GTK: a command-line program using these
# libraries must start without a window system.
set -euo pipefail
program="$1"
sample="$2"

"$program" "$sample" >/dev/null

libraries="$(ldd "$program")"
symbols="$(nm -C "$program")"
echo "ldd: $(wc -l <<<"$libraries") shared libraries:"
sed 's/^/  /' <<<"$libraries"
echo "nm -C: $(wc -l <<<"$symbols") symbols"

status=0
if grep -Ei 'libwx|gtk|gdk|glib|libX' <<<"$libraries"; then
    echo "FAIL: the program loads a toolkit or window-system library (above)"
    status=1
fi
toolkitSymbols="$(grep -E '(^| )(wx[A-Z_][A-Za-z_]*|gtk_[a-z_]+|gdk_[a-z_]+|g_object_[a-z_]+)' \
    <<<"$symbols" || true)"
if [ -n "$toolkitSymbols" ]; then
    head -5 <<<"$toolkitSymbols"
    echo "FAIL: the program holds toolkit symbols (first ones above)"
    status=1
fi
exit "$status"
