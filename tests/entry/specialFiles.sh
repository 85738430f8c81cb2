#!/usr/bin/env bash
# Starts the real editor with a FIFO in the place of each file it reads or
# logs into at start-up. Opening a FIFO waits for its other end, so each case
# shows that start-up ends (page texts, log files) or shows its window (the
# campaign texts, which only the header commands need) without waiting, with
# the usual report. The window case also checks that the editor ignores
# SIGXFSZ, so that a save past a file-size limit fails instead of killing it.
editor="$1"
source_dir="$2"
source "$(dirname "${BASH_SOURCE[0]}")/../common/shellTest.sh"
# Longer than any start-up on this machine: only a start-up that waits on
# the FIFO gets near it.
hang_ms=5000
prefix="Pref path opened with success !"
log_error="Error: couldn't open 'error log file' and/or 'warning log file' ."

# Prepares a working folder with the data and a fresh preference folder for
# case $1, and replaces the file $2 (relative to the working folder, or
# starting with "pref/" for the preference folder) by a FIFO.
prepare() {
    case_dir="$work/$1"
    mkdir -p "$case_dir/cwd/data" "$case_dir/xdg/Quillstead/Velmorra"
    cp -r "$source_dir/data/savesEditor" "$source_dir/data/language" "$case_dir/cwd/data/"
    pref="$case_dir/xdg/Quillstead/Velmorra"
    case "$2" in
    pref/*) fifo="$pref/${2#pref/}" ;;
    *) fifo="$case_dir/cwd/$2" ;;
    esac
    rm -f "$fifo"
    mkfifo "$fifo"
}

# Start-up must end, quickly, with exactly the standard output $3, and the
# error log must name the FIFO when $4 is "logged".
expect_end() {
    prepare "$1" "$2"
    start=$(date +%s%N)
    (cd "$case_dir/cwd" && XDG_DATA_HOME="$case_dir/xdg" exec timeout 20 "$editor") \
        >"$case_dir/out.txt" 2>"$case_dir/err.txt"
    status=$?
    elapsed_ms=$((($(date +%s%N) - start) / 1000000))
    [ "$status" -ne 124 ] || { fail "$1: start-up waited on the FIFO"; return; }
    [ "$status" -ne 0 ] || fail "$1: exit status 0"
    [ "$elapsed_ms" -lt "$hang_ms" ] || fail "$1: took ${elapsed_ms} ms to end"
    [ "$(cat "$case_dir/out.txt")" = "$3" ] ||
        fail "$1: unexpected standard output: $(cat "$case_dir/out.txt")"
    if [ "${4:-}" = logged ]; then
        grep -qF "texts file '$2' is not a regular file" "$pref/savesEditorErrorLog.txt" ||
            fail "$1: the error log does not name the FIFO"
    fi
    echo "$1: ended with status $status after ${elapsed_ms} ms"
}

expect_end headers data/savesEditor/savesEditorHeaders.txt "$prefix" logged
expect_end gameObjects data/savesEditor/savesEditorGameObjects.txt "$prefix" logged
expect_end bagBonuses data/savesEditor/savesEditorBagBonuses.txt "$prefix" logged
expect_end errorLog pref/savesEditorErrorLog.txt "$prefix
$log_error"
expect_end warningLog pref/savesEditorWarningLog.txt "$prefix
$log_error"

# The campaign texts: the window comes up and the error log names the FIFO.
campaign=data/language/english/1player_saveAndLoad.txt
prepare campaign "$campaign"
start=$(date +%s%N)
(cd "$case_dir/cwd" && XDG_DATA_HOME="$case_dir/xdg" exec timeout 20 "$editor") \
    >"$case_dir/out.txt" 2>"$case_dir/err.txt" &
pid=$!
wait_for_window '^Saves editor$' "$pid" 400 0.025
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
[ -n "$windows" ] || fail "campaign: no window"
[ "$elapsed_ms" -lt "$hang_ms" ] || fail "campaign: the window took ${elapsed_ms} ms"
grep -qF "texts file '$campaign' is not a regular file" "$pref/savesEditorErrorLog.txt" ||
    fail "campaign: the error log does not name the FIFO"
# SigIgn is the mask of ignored signals; SIGXFSZ is signal 25, bit 24.
editor_pid="$(pgrep -P "$pid" || echo "$pid")"
ignored="$(awk '/^SigIgn:/{print $2}' "/proc/$editor_pid/status" 2>/dev/null)"
if [ -z "$ignored" ] || [ $((0x$ignored >> 24 & 1)) -ne 1 ]; then
    fail "campaign: the editor does not ignore SIGXFSZ (SigIgn ${ignored:-unknown})"
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[ "$(cat "$case_dir/out.txt")" = "$prefix" ] ||
    fail "campaign: unexpected standard output: $(cat "$case_dir/out.txt")"
echo "campaign: window after ${elapsed_ms} ms, ignored signals ${ignored:-unknown}"

exit "$failures"
