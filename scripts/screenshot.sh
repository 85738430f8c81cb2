#!/usr/bin/env bash
# Starts the editor on the current display with a temporary preference
# folder, loads the sample slot "gameInProgress.save" through the menu and the
# file dialog as a user would, shows the "Game objects" tab, types a word into
# "Coins" and a value the game does not use into "Skill level", runs "Check
# current save", points at "Coins" so that its tooltip shows, saves a
# screenshot of the window to $2 and closes the editor. Used by run.sh on a
# machine without a display.
set -euo pipefail
editor="$1"
output="$2"
root="$(cd "$(dirname "$0")/.." && pwd)"

preferences="$(mktemp -d)"
export XDG_DATA_HOME="$preferences"
export GSETTINGS_BACKEND=memory
saves="$XDG_DATA_HOME/Quillstead/Velmorra/gameSaves"
mkdir -p "$saves"
cp "$root/data/samples/gameInProgress.save" "$saves/"

cd "$root"
"$editor" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$preferences"' EXIT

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

# Saves > Load game save, then type the path into the file chooser.
xdotool windowfocus --sync "$window"
xdotool key F10
sleep 0.3
xdotool key Return
sleep 0.5
xdotool key Return
sleep 1.5
xdotool key ctrl+l
sleep 0.3
xdotool type --delay 5 "$saves/gameInProgress.save"
sleep 0.3
xdotool key Return
sleep 1.5

# The "Game objects" tab.
xdotool mousemove --window "$window" 228 43 click 1
sleep 0.5

# Replace a field's text by typing, as a user would.
typeInto() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.2
    xdotool key ctrl+a
    xdotool type --delay 40 "$3"
    sleep 0.3
}
typeInto 225 218 "seven" # Coins: not a number
typeInto 865 170 "3"     # Skill level: the game uses 0 to 2

# Checking > Check current save.
xdotool key F10
sleep 0.3
xdotool key Right Right
sleep 0.3
# The first Return highlights the menu's first item, the second chooses it.
xdotool key Return
sleep 0.3
xdotool key Return
sleep 0.5

# Rest the pointer on "Coins" until its tooltip shows.
xdotool mousemove --window "$window" 240 222
sleep 0.2
xdotool mousemove --window "$window" 245 220
sleep 2

# The tooltip is a window of its own: take the screen's part under the editor.
mkdir -p "$(dirname "$output")"
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$output"
kill "$pid"
wait "$pid" 2>/dev/null || true
