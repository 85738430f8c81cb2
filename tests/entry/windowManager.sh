#!/usr/bin/env bash
# The real editor started under a window manager (openbox on a virtual
# display of its own, so that no other test's window is managed): not one
# GTK critical or warning reaches the standard error, and the window is
# 1024 x 768 with its decorations, centred on the screen.
editor="$1"
source_dir="$2"
screen_width=1600
screen_height=1200

if [ "${3:-}" != "--inside" ]; then
    command -v openbox >/dev/null || { echo "FAILED: openbox is not installed (scripts/install-deps.sh checks)"; exit 1; }
    # -noreset: the server must not reset when a poll's connection leaves.
    exec xvfb-run -a -s "-screen 0 ${screen_width}x${screen_height}x24 -noreset" \
        bash "${BASH_SOURCE[0]}" "$editor" "$source_dir" --inside
fi

source "$(dirname "${BASH_SOURCE[0]}")/../common/shellTest.sh"
. "$source_dir/scripts/checks/windowText.sh"
export XDG_DATA_HOME="$work/xdg" XDG_CONFIG_HOME="$work/config"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT
# The manager is up once it has named itself on the root window.
# Up, or gone (then the check below says so).
manager_up() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
        ! kill -0 "$wm" 2>/dev/null
}
wait_until 200 0.05 manager_up
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
    { echo "FAILED: openbox did not start: $(cat "$work/openbox.log")"; exit 1; }

start_editor "$editor" "$source_dir" '^Saves editor$'
if [ -z "$window" ]; then
    fail "no window under the window manager: $(cat "$work/out" "$work/err")"
else
    # Managed: the manager has framed the window and said how thick the
    # frame is.
    framed() {
        extents="$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p')"
        [ -n "$extents" ]
    }
    wait_until 200 0.05 framed
    # Reading the log pane takes the editor through its event loop, past
    # the first showing of its window, where the criticals came from.
    grep -qx "Log window" <<<"$(read_log_window "$window")" || fail "the log pane cannot be read"
    IFS=', ' read -r left right top bottom <<<"$extents"
    geometry="$(xwininfo -id "$window" | awk '/Absolute upper-left X:/{x=$NF} /Absolute upper-left Y:/{y=$NF}
        /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')"
    read -r x y width height <<<"$geometry"
    outer="$((x - left)),$((y - top)) $((width + left + right))x$((height + top + bottom))"
    expected="$(((screen_width - 1024) / 2)),$(((screen_height - 768) / 2)) 1024x768"
    [ "$outer" = "$expected" ] ||
        fail "the framed window is at $outer (frame $extents), not $expected"
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

if grep -E '(Gtk|Gdk|GLib|GLib-GObject|Pango)-(CRITICAL|WARNING)' "$work/err" >"$work/toolkit"; then
    fail "GTK wrote $(wc -l <"$work/toolkit") criticals or warnings: $(sed -E 's/^\([^)]*\): //; s/\*\*: [0-9:.]+: /**: /' "$work/toolkit" | sort | uniq -c)"
fi

if [ "$failures" -eq 0 ]; then
    echo "under a window manager: no GTK critical or warning; framed 1024x768, centred"
fi
exit "$failures"
