# Sourced by the shell tests: a scratch folder removed on exit, a failure
# counter (the script exits with it), and a wait for the editor's window.
set -uo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# wait_until TRIES INTERVAL COMMAND...: runs COMMAND until it succeeds, at
# most TRIES times, INTERVAL seconds apart; fails when it never did. The one
# poll loop of the shell tests.
wait_until() {
    local tries="$1" interval="$2" try
    shift 2
    for try in $(seq 1 "$tries"); do
        "$@" && return 0
        [ "$try" -lt "$tries" ] && sleep "$interval"
    done
    return 1
}

# wait_for_window TITLE_REGEX PID TRIES INTERVAL: sets `windows` to the visible
# windows whose title matches, as soon as there is one, the process ends, or
# TRIES waits of INTERVAL seconds have passed (then `windows` is empty).
wait_for_window() {
    windows=""
    window_or_end() {
        windows="$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)"
        [ -n "$windows" ] || ! kill -0 "$2" 2>/dev/null
    }
    wait_until "$3" "$4" window_or_end "$1" "$2" || true
}

# start_editor EDITOR SOURCE_DIR TITLE_REGEX [ARGUMENT...]: starts the editor
# from the source folder, its output in $work/out and $work/err, and sets
# `pid` to it and `window` to its first window whose title matches (empty
# when none came).
start_editor() {
    local editor="$1" source_dir="$2" title="$3"
    shift 3
    (cd "$source_dir" && exec "$editor" "$@") >"$work/out" 2>"$work/err" &
    pid=$!
    wait_for_window "$title" "$pid" 200 0.05
    window="$(printf '%s\n' "$windows" | head -n1)"
}

# skip_unless_root NAME: ends the test NAME as skipped unless it runs as root,
# the only user that can run a program as another.
skip_unless_root() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "$1: skipped, only root can run a program as another user"
        exit 0
    fi
}
