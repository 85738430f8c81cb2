# Reads what the editor's window shows, as a user could: clicks into a text
# (the log pane, or a field), selects all of it with Ctrl+A and prints the
# selection (the X primary selection). Needs xdotool, xwininfo and xclip.
# Source this file, then call read_log_window WINDOW_ID, or click_at and
# read_text_at WINDOW_ID X Y (coordinates inside the window).

click_at()
{
    local window="$1" x="$2" y="$3"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool mousemove --window "$window" "$x" "$y" click 1
    sleep 0.3
}

read_text_at()
{
    click_at "$@"
    xdotool key ctrl+a
    sleep 0.3
    xclip -o -selection primary
}

# The log pane fills the bottom of the window.
read_log_window()
{
    local window="$1" height
    height="$(xwininfo -id "$window" | awk '/Height:/{print $2}')"
    read_text_at "$window" 300 $((height - 60))
}
