#!/usr/bin/env bash
# Starts the editor on the current display, waits for its window, saves a
# screenshot of it to $2 and closes it. Used by run.sh on a machine without
# a display.
set -euo pipefail
editor="$1"
output="$2"

"$editor" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=""
for _ in $(seq 1 200); do
    window="$(xdotool search --onlyvisible --name '^Saves editor$' 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && break
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "The editor ended before its window appeared." >&2
        exit 1
    fi
    sleep 0.05
done
if [ -z "$window" ]; then
    echo "The editor's window did not appear." >&2
    exit 1
fi
sleep 1
mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
xdotool windowclose "$window" 2>/dev/null || kill "$pid"
wait "$pid" || true
trap - EXIT
