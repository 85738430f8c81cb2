# Sourced by the shell tests: a scratch folder removed on exit, a failure
# counter (the script exits with it), and a wait for the editor's window.
set -uo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# wait_for_window TITLE_REGEX PID TRIES INTERVAL: sets `windows` to the visible
# windows whose title matches, as soon as there is one, the process ends, or
# TRIES waits of INTERVAL seconds have passed (then `windows` is empty).
wait_for_window() {
    windows=""
    for _ in $(seq 1 "$3"); do
        windows="$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)"
        [ -n "$windows" ] && return
        kill -0 "$2" 2>/dev/null || return
        sleep "$4"
    done
}
