#!/usr/bin/env bash
# Start-up of the editor against the toolkit's floor, a bare 1024 x 768 frame.
#
#   bench/startup.sh [RUNS]          (default 15 runs of each)
#
# Builds the editor, the bare frame and the map timer in $BUILD_DIR (default
# build-bench at the repository root, configured as a Release build with the
# benchmarks on if it does not exist yet), starts one Xvfb, then starts the bare
# frame and the editor in turn, RUNS times each, after one untimed warm-up run
# of each. Every run is timed by bench/mapTimer: from process start until the
# X server maps the window, and the peak resident memory (VmHWM) at the map and
# half a second later. Prints each run, then the medians and editor/bare ratios.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-15}"
build="${BUILD_DIR:-$root/build-bench}"
settle_ms="${SETTLE_MS:-500}"

if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [RUNS]   (RUNS: a positive number, default 15)" >&2
    exit 2
fi
for tool in Xvfb xdpyinfo cmake; do
    if ! command -v "$tool" >/dev/null; then
        echo "error: '$tool' is missing (scripts/install-deps.sh installs it)" >&2
        exit 1
    fi
done

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSAVES_EDITOR_BENCH=ON \
        -DSAVES_EDITOR_BUILD_TESTS=OFF >/dev/null
fi
if ! grep -q '^SAVES_EDITOR_BENCH:BOOL=ON' "$build/CMakeCache.txt"; then
    echo "error: $build was configured without -DSAVES_EDITOR_BENCH=ON" >&2
    exit 1
fi
build_type="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")"
if [ "$build_type" != "Release" ]; then
    echo "warning: $build is a '$build_type' build, not Release" >&2
fi
cmake --build "$build" -j2 --target savesEditor bareFrame mapTimer >/dev/null

editor="$build/app/savesEditor"
bare="$build/bench/bareFrame"
timer="$build/bench/mapTimer"

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses, then one server for every run.
display=99
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    if xdpyinfo -display ":$display" >/dev/null 2>&1; then
        break
    fi
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "error: Xvfb :$display did not start:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    sleep 0.05
done
export DISPLAY=":$display"

# The editor reads data/ relative to its working folder and keeps its logs in
# the preference folder: both programs run from the repository root, with the
# preference folder in a temporary place.
export XDG_DATA_HOME="$work/data-home"
mkdir -p "$XDG_DATA_HOME"
cd "$root"

# run NAME TITLE PROGRAM: one timed start, its figures appended to $work/NAME.
run() {
    local line
    if ! line="$("$timer" --settle "$settle_ms" "$2" "$3" 2>>"$work/$1.err")"; then
        echo "error: timing '$3' failed:" >&2
        tail -n 20 "$work/$1.err" >&2
        exit 1
    fi
    echo "$line" >>"$work/$1"
    printf '%-7s %s\n' "$1" "$line"
}

run bare "Bare frame" "$bare" >/dev/null
run editor "Saves editor" "$editor" >/dev/null
: >"$work/bare"
: >"$work/editor"
for _ in $(seq "$runs"); do
    run bare "Bare frame" "$bare"
    run editor "Saves editor" "$editor"
done

# median FILE FIELD: the median of FIELD=value over the lines of FILE.
median() {
    sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$1" | sort -g |
        awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo
printf '%-24s %12s %12s %8s\n' "median of $runs runs" "bare" "editor" "ratio"
for field in startup_ms hwm_at_map_kib hwm_settled_kib; do
    b="$(median "$work/bare" "$field")"
    e="$(median "$work/editor" "$field")"
    awk -v f="$field" -v b="$b" -v e="$e" 'BEGIN { printf "%-24s %12.1f %12.1f %8.3f\n", f, b, e, e / b }'
done
