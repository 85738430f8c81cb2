#!/usr/bin/env bash
# Start-up of the editor against its floors: a bare 1024 x 768 frame, the
# same frame with one label, and the editor's own widget tree without its
# logic (bench/sameWidgets), with every page filled before the map and with
# the hidden pages filled after it.
#
#   bench/startup.sh [RUNS]          (default 15 runs of each)
#   BASELINE=/other/checkout bench/startup.sh [RUNS]
#
# With BASELINE, the editor built in that checkout's build-bench (see
# bench/README.md) runs too, from that checkout's root, in the same rotation:
# an earlier version measured side by side with this one.
#
# Builds the editor, the bare frame and the map timer in $BUILD_DIR (default
# build-bench at the repository root, configured as a Release build with the
# benchmarks on if it does not exist yet), starts one Xvfb, then starts the bare
# frame, the bare frame with one line of text and the editor in turn, RUNS
# times each, after one untimed warm-up run of each. Every run is timed by
# bench/mapTimer: from process start until the X server maps the window, the
# CPU time the process used until then, and the peak resident memory (VmHWM)
# at the map and half a second later. Prints each run, then the medians, the
# best start-up times and the ratios to the floors. With valgrind installed
# (and CALLGRIND not 0), each program then runs once under callgrind, which
# counts the instructions it executes until its event loop starts: a figure
# the machine's load does not change. With strace installed (and STRACE not
# 0), the editor and its widget tree with the pages after the map run once
# more under strace, which counts their file look-ups until the map.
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
cmake --build "$build" -j2 --target savesEditor bareFrame sameWidgets mapTimer >/dev/null

editor="$build/app/savesEditor"
baseline_root="${BASELINE:-}"
if [ -n "$baseline_root" ] && [ ! -x "$baseline_root/build-bench/app/savesEditor" ]; then
    echo "error: BASELINE: $baseline_root/build-bench/app/savesEditor is missing (build it as bench/README.md says)" >&2
    exit 1
fi
bare="$build/bench/bareFrame"
same="$build/bench/sameWidgets"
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
# -noreset keeps the server as a desktop session's server is: alive between
# programs. Without it, Xvfb resets whenever the timer disconnects, which drops
# the GDK_VISUALS property GTK leaves on the root window; every program would
# then probe OpenGL again at start (about 100 ms and 50 MiB here, on both
# sides), which a desktop pays once per session, not once per program.
Xvfb ":$display" -screen 0 1600x1200x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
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

# run NAME TITLE PROGRAM [ARGUMENTS...]: one timed start, its figures appended
# to $work/NAME.
run() {
    local name="$1" title="$2" line
    shift 2
    if ! line="$("$timer" --settle "$settle_ms" "$title" "$@" 2>>"$work/$name.err")"; then
        echo "error: timing '$*' failed:" >&2
        tail -n 20 "$work/$name.err" >&2
        exit 1
    fi
    echo "$line" >>"$work/$name"
    printf '%-7s %s\n' "$name" "$line"
}

# The first run on a new server also sets the server's GDK_VISUALS; all three
# warm-up runs are untimed.
run bare "Bare frame" "$bare" >/dev/null
run text "Bare frame" "$bare" --with-text >/dev/null
run same "Same widgets" "$same" >/dev/null
run after "Same widgets" "$same" --pages-after-map >/dev/null
run editor "Saves editor" "$editor" >/dev/null
# run_baseline: one timed start of the baseline editor, from its own root.
run_baseline() {
    (cd "$baseline_root" && run baseline "Saves editor" "$baseline_root/build-bench/app/savesEditor")
}
if [ -n "$baseline_root" ]; then
    run_baseline >/dev/null
fi
: >"$work/bare"
: >"$work/text"
: >"$work/editor"
: >"$work/same"
: >"$work/after"
: >"$work/baseline"
for _ in $(seq "$runs"); do
    run bare "Bare frame" "$bare"
    run text "Bare frame" "$bare" --with-text
    run same "Same widgets" "$same"
    run after "Same widgets" "$same" --pages-after-map
    run editor "Saves editor" "$editor"
    if [ -n "$baseline_root" ]; then
        run_baseline
    fi
done

# median FILE FIELD: the median of FIELD=value over the lines of FILE.
median() {
    sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$1" | sort -g |
        awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# best FILE FIELD: the smallest value of FIELD over the lines of FILE.
best() {
    sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$1" | sort -g | head -n 1
}

# "same" has every page filled before the map, "after" the hidden pages after it.
echo
printf '%-20s %9s %9s %9s %9s %9s %11s %11s %11s\n' "median of $runs runs" "bare" "one label" \
    "same" "after" "editor" "editor/text" "editor/same" "editor/aftr"
for field in startup_ms cpu_at_map_ms hwm_at_map_kib hwm_settled_kib; do
    b="$(median "$work/bare" "$field")"
    t="$(median "$work/text" "$field")"
    w="$(median "$work/same" "$field")"
    a="$(median "$work/after" "$field")"
    e="$(median "$work/editor" "$field")"
    awk -v f="$field" -v b="$b" -v t="$t" -v w="$w" -v a="$a" -v e="$e" \
        'BEGIN { printf "%-20s %9.1f %9.1f %9.1f %9.1f %9.1f %11.3f %11.3f %11.3f\n", f, b, t, w, a, e, e / t, e / w, e / a }'
done
t="$(best "$work/text" startup_ms)"
e="$(best "$work/editor" startup_ms)"
awk -v t="$t" -v e="$e" \
    'BEGIN { printf "%-20s %9s %9.1f %9s %9s %9.1f %11.3f\n", "best startup_ms", "", t, "", "", e, e / t }'

# instructions NAME PROGRAM [ARGUMENTS...]: what callgrind counts from the
# program's start until its event loop runs; the program is ended then.
instructions() {
    local name="$1" out="$work/callgrind.$1"
    shift
    valgrind --tool=callgrind --callgrind-out-file="$out.%p" \
        --dump-before='wxGUIEventLoop::DoRun*' "$@" >"$work/$name.callgrind.log" 2>&1 &
    local pid=$!
    for _ in $(seq 1200); do
        if compgen -G "$out.*.1" >/dev/null || ! kill -0 "$pid" 2>/dev/null; then
            break
        fi
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    local dump
    dump="$(compgen -G "$out.*.1" | head -n 1 || true)"
    if [ -z "$dump" ]; then
        echo "error: callgrind gave no count for $name (see $work/$name.callgrind.log)" >&2
        return 1
    fi
    sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$dump"
}

if [ "${CALLGRIND:-1}" != 0 ] && command -v valgrind >/dev/null; then
    echo
    it="$(instructions text "$bare" --with-text)"
    iw="$(instructions same "$same")"
    ia="$(instructions after "$same" --pages-after-map)"
    ie="$(instructions editor "$editor")"
    printf '%-20s %9s %9s %9s %9s %11s %11s %11s\n' "to the event loop" "one label" "same" "after" \
        "editor" "editor/text" "editor/same" "editor/aftr"
    awk -v t="$it" -v w="$iw" -v a="$ia" -v e="$ie" \
        'BEGIN { printf "%-20s %8.1fM %8.1fM %8.1fM %8.1fM %11.3f %11.3f %11.3f\n", "instructions", t / 1e6, w / 1e6, a / 1e6, e / 1e6, e / t, e / w, e / a }'
fi
# lookups NAME TITLE PROGRAM [ARGUMENTS...]: the stat-family calls (stat,
# lstat, fstat, newfstatat, statx, access, faccessat) of all the program's
# threads from its start until its window is mapped; the timer ends it then.
# The count does not depend on the machine's load.
lookups() {
    local name="$1" title="$2" out="$work/strace.$1"
    shift 2
    if ! "$timer" --settle 0 "$title" strace -f -qq -o "$out" "$@" >/dev/null 2>>"$work/$name.err"; then
        echo "error: counting the look-ups of '$*' failed (see $work/$name.err)" >&2
        return 1
    fi
    grep -cE '^[0-9]+ +(stat|lstat|fstat|newfstatat|statx|access|faccessat|faccessat2)\(' "$out"
}

if [ "${STRACE:-1}" != 0 ] && command -v strace >/dev/null; then
    echo
    la="$(lookups after "Same widgets" "$same" --pages-after-map)"
    le="$(lookups editor "Saves editor" "$editor")"
    printf '%-20s %9s %9s %11s\n' "until the map" "after" "editor" "editor/aftr"
    awk -v a="$la" -v e="$le" 'BEGIN { printf "%-20s %9d %9d %11.3f\n", "stat calls", a, e, e / a }'
fi
if [ -n "$baseline_root" ]; then
    echo
    printf '%-20s %10s %10s %13s %13s\n' "median of $runs runs" "baseline" "editor" "baseline/text" \
        "editor/baseline"
    for field in startup_ms hwm_at_map_kib hwm_settled_kib; do
        t="$(median "$work/text" "$field")"
        e="$(median "$work/editor" "$field")"
        o="$(median "$work/baseline" "$field")"
        awk -v f="$field" -v t="$t" -v e="$e" -v o="$o" \
            'BEGIN { printf "%-20s %10.1f %10.1f %13.3f %13.3f\n", f, o, e, o / t, e / o }'
    done
fi
