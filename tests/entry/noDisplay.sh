#!/usr/bin/env bash
# The real editor without a usable display: whether DISPLAY is unset, empty
# or names a display nobody serves (and WAYLAND_DISPLAY too, when set), it writes one line naming the display on
# the standard error and exits with status 1, before any start-up work (no
# start-up report on the standard output, no preference folder made).
editor="$1"
source_dir="$2"
source "$(dirname "${BASH_SOURCE[0]}")/../common/shellTest.sh"

# A display number with no server behind it on this machine.
number=4200
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
    number=$((number + 1))
done

export XDG_DATA_HOME="$work/xdg"
expected_unset="velmorra-saves-editor: cannot open the display: DISPLAY is not set"
expected_empty="velmorra-saves-editor: cannot open the display '' named by DISPLAY"
expected_unserved="velmorra-saves-editor: cannot open the display ':$number' named by DISPLAY"
expected_wayland="$expected_unset, nor the Wayland display 'wayland-$number' named by WAYLAND_DISPLAY"
for display in unset empty unserved wayland; do
    case "$display" in
    unset) setting=(-u DISPLAY) expected="$expected_unset" ;;
    empty) setting=(DISPLAY=) expected="$expected_empty" ;;
    unserved) setting=(DISPLAY=":$number") expected="$expected_unserved" ;;
    wayland) setting=(-u DISPLAY WAYLAND_DISPLAY="wayland-$number") expected="$expected_wayland" ;;
    esac
    # GDK tries a Wayland compositor before X; none may take part but the
    # unserved one of the last case.
    (cd "$source_dir" && exec env -u WAYLAND_DISPLAY -u GDK_BACKEND "${setting[@]}" "$editor") \
        >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq 1 ] || fail "DISPLAY $display: exited with $status, not 1"
    [ "$(cat "$work/err")" = "$expected" ] ||
        fail "DISPLAY $display: the standard error is not the one line '$expected': $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "DISPLAY $display: start-up ran: $(cat "$work/out")"
    [ ! -e "$XDG_DATA_HOME" ] || fail "DISPLAY $display: the preference folder was made"
done

if [ "$failures" -eq 0 ]; then
    echo "no display: one line naming the display, status 1, nothing started"
fi
exit "$failures"
