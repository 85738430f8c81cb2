#!/usr/bin/env bash
# Starts the real editor on the current display in its two start-up
# situations: everything loads (one window titled "Saves editor"), and one
# texts file is missing (no window, a quick non-zero exit).
editor="$1"
source_dir="$2"
source "$(dirname "${BASH_SOURCE[0]}")/../common/shellTest.sh"

export XDG_DATA_HOME="$work/xdg"

# 1. Everything loads.
(cd "$source_dir" && exec "$editor") >"$work/out1.txt" 2>"$work/err1.txt" &
pid=$!
wait_for_window '^Saves editor$' "$pid" 200 0.05
count="$(printf '%s' "$windows" | grep -c . || true)"
[ "$count" = "1" ] || fail "expected one 'Saves editor' window, found $count"
if [ -n "$windows" ]; then
    geometry="$(xwininfo -id "$(printf '%s' "$windows" | head -n1)" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')"
    [ "$geometry" = "1024x768" ] || fail "window is $geometry, expected 1024x768"
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[ "$(cat "$work/out1.txt")" = "Pref path opened with success !" ] ||
    fail "unexpected standard output: $(cat "$work/out1.txt")"
[ -f "$XDG_DATA_HOME/Quillstead/Velmorra/savesEditorErrorLog.txt" ] || fail "no error log file"

# 2. One page texts file is missing.
mkdir -p "$work/cwd/data"
cp -r "$source_dir/data/savesEditor" "$work/cwd/data/"
rm "$work/cwd/data/savesEditor/savesEditorBagBonuses.txt"
start=$(date +%s%N)
(cd "$work/cwd" && exec timeout 20 "$editor") >"$work/out2.txt" 2>&1
status=$?
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
[ "$status" -ne 0 ] || fail "exit status 0 without texts"
[ "$status" -ne 124 ] || fail "the editor kept running without texts"
[ "$elapsed_ms" -lt 5000 ] || fail "took ${elapsed_ms} ms to give up"
[ -z "$(xdotool search --name '^Saves editor$' 2>/dev/null || true)" ] || fail "a window was left"
grep -q "savesEditorBagBonuses.txt" "$XDG_DATA_HOME/Quillstead/Velmorra/savesEditorErrorLog.txt" ||
    fail "the error log does not name the missing file"

if [ "$failures" -eq 0 ]; then
    echo "start-up paths: 1 window when usable, exit status $status after ${elapsed_ms} ms when not"
fi
exit "$failures"
