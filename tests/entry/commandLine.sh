#!/usr/bin/env bash
# The real editor's command line: --help and --version answer without a
# display or a window, a usage error ends with status 2, and a slot named on
# the command line is loaded into the window that opens (read back from the
# log window as a user would select it), whose window class is the one the
# desktop entry names.
editor="$1"
source_dir="$2"
. "$source_dir/scripts/checks/windowText.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../common/shellTest.sh"

# 1. Help, version and usage errors need no display.
for option in --help --version; do
    env -u DISPLAY "$editor" "$option" >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq 0 ] || fail "$option exited with $status"
    [ -s "$work/out" ] || fail "$option printed nothing on the standard output"
    [ ! -s "$work/err" ] || fail "$option wrote to the standard error: $(cat "$work/err")"
done
grep -qx "velmorra-saves-editor [0-9.]*" "$work/out" || fail "unexpected version line: $(cat "$work/out")"
env -u DISPLAY "$editor" --no-such-option >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 2 ] || fail "an unknown option exited with $status"
[ ! -s "$work/out" ] || fail "an unknown option wrote to the standard output"
grep -qx "velmorra-saves-editor: '--no-such-option' is not an option; see --help" "$work/err" ||
    fail "the error is not one line naming the option: $(cat "$work/err")"

# 2. A slot named on the command line is loaded once the window is up.
export XDG_DATA_HOME="$work/xdg"
slot="$work/slot from the command line.save"
cp "$source_dir/data/samples/gameInProgress.save" "$slot"
start_editor "$editor" "$source_dir" ' - Saves editor$' "$slot"
if [ -z "$window" ]; then
    fail "no window with a slot argument: $(cat "$work/out" "$work/err")"
else
    # The title comes with the load; the log's line may be drawn a moment later.
    log_reports_load() {
        log="$(read_log_window "$window")"
        grep -qxF "Save file: '$slot' loaded with success !" <<<"$log"
    }
    wait_until 20 0.1 log_reports_load ||
        fail "the log window does not report the slot as loaded: $log"
    xprop -id "$window" WM_CLASS | grep -q '"velmorra-saves-editor"$' ||
        fail "unexpected window class: $(xprop -id "$window" WM_CLASS)"
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

if [ "$failures" -eq 0 ]; then
    echo "command line: help, version, usage error and a slot argument behave"
fi
exit "$failures"
