#!/usr/bin/env bash
# velmorra-slot in batch: `check` over COUNT slot files (default 10000) against
# the floor of `cat`-ing the same files to /dev/null, each one process given
# all the files; then `list` of a folder of LIST_COUNT of them (default 2000,
# named *.save) against `check` and `cat` of the same files; then `export` of
# one slot as a whole process beside `true`.
# Prints medians of RUNS runs (default 15), alternating the two sides.
#
#   BUILD_DIR=/path/to/build-bench bench/slotToolCheck.sh [COUNT] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build-bench}"
count="${1:-10000}"
runs="${2:-15}"

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DSAVES_EDITOR_BENCH=ON \
        -DSAVES_EDITOR_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build_dir" -j2 --target velmorra-slot >/dev/null
program="$build_dir/slotTool/velmorra-slot"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Half copies of each sample, made by a few processes (a cp per file would
# take minutes on a loaded machine): the sample repeated by doubling, then
# cut back into files of its size.
repeat()
{
    local sample="$1" copies="$2" output="$3" have=1
    cp "$sample" "$output"
    while ((have < copies)); do
        cat "$output" "$output" >"$output.next"
        mv "$output.next" "$output"
        have=$((have * 2))
    done
}
half=$((count / 2))
for sample in gameInProgress newGame; do
    size="$(stat -c %s "$root/data/samples/$sample.save")"
    repeat "$root/data/samples/$sample.save" "$half" "$work/$sample.all"
    head -c $((size * half)) "$work/$sample.all" | (cd "$work" && split -b "$size" -a 5 -d - "$sample.")
    rm "$work/$sample.all"
done
cd "$work"
files=(gameInProgress.* newGame.*)
[ "${#files[@]}" = "$count" ] || {
    echo "made ${#files[@]} files instead of $count" >&2
    exit 1
}

# Microseconds taken by one run of the command given.
elapsed()
{
    local start end
    start=$EPOCHREALTIME
    "$@" >/dev/null
    end=$EPOCHREALTIME
    echo $(((${end/./} - ${start/./})))
}

median()
{
    sort -n | awk '{ value[NR] = $1 } END { print value[int((NR + 1) / 2)] }'
}

# Page cache warm, and a check that every file reads.
cat "${files[@]}" >/dev/null
"$program" check "${files[@]}" >"$work/check.out" || {
    echo "velmorra-slot check failed on the copies" >&2
    exit 1
}
[ "$(grep -c ': ok$' "$work/check.out")" = "$count" ] || {
    echo "velmorra-slot check did not answer ok for every file" >&2
    exit 1
}

: >"$work/cat.times"
: >"$work/check.times"
for ((run = 0; run < runs; run++)); do
    elapsed cat "${files[@]}" >>"$work/cat.times"
    elapsed "$program" check "${files[@]}" >>"$work/check.times"
done
cat_us="$(median <"$work/cat.times")"
check_us="$(median <"$work/check.times")"
# A folder of slots as list finds them: links to the first LIST_COUNT files,
# named *.save; their backups (none) looked for in a folder of their own.
list_count="${LIST_COUNT:-2000}"
((list_count <= count)) || list_count="$count"
mkdir "$work/listing"
listed=()
for file in "${files[@]:0:list_count}"; do
    ln "$file" "listing/$file.save"
    listed+=("listing/$file.save")
done
"$program" --backups "$work/backups" list listing >"$work/list.out"
[ "$(wc -l <"$work/list.out")" = "$list_count" ] || {
    echo "velmorra-slot list did not list every file" >&2
    exit 1
}
: >"$work/list.times"
: >"$work/listcheck.times"
: >"$work/listcat.times"
for ((run = 0; run < runs; run++)); do
    elapsed cat "${listed[@]}" >>"$work/listcat.times"
    elapsed "$program" check "${listed[@]}" >>"$work/listcheck.times"
    elapsed "$program" --backups "$work/backups" list listing >>"$work/list.times"
done
list_us="$(median <"$work/list.times")"
listcheck_us="$(median <"$work/listcheck.times")"
listcat_us="$(median <"$work/listcat.times")"

: >"$work/export.times"
: >"$work/true.times"
for ((run = 0; run < runs * 4; run++)); do
    elapsed "$program" export gameInProgress.00000 >>"$work/export.times"
    elapsed /bin/true >>"$work/true.times"
done
export_us="$(median <"$work/export.times")"
true_us="$(median <"$work/true.times")"

awk -v count="$count" -v runs="$runs" -v cat_us="$cat_us" -v check_us="$check_us" \
    -v export_us="$export_us" -v true_us="$true_us" -v list_count="$list_count" \
    -v list_us="$list_us" -v listcheck_us="$listcheck_us" -v listcat_us="$listcat_us" 'BEGIN {
    printf "check over %d slot files, medians of %d runs:\n", count, runs
    printf "  cat (floor)           %8.1f ms  %6.2f us/file\n", cat_us / 1000, cat_us / count
    printf "  velmorra-slot check   %8.1f ms  %6.2f us/file\n", check_us / 1000, check_us / count
    printf "  ratio                 %8.2f     (target <= 1.5)\n", check_us / cat_us
    printf "list of a folder of %d slot files, medians of %d runs:\n", list_count, runs
    printf "  cat (floor)           %8.1f ms\n", listcat_us / 1000
    printf "  velmorra-slot check   %8.1f ms\n", listcheck_us / 1000
    printf "  velmorra-slot list    %8.1f ms  (%.2f x check)\n", list_us / 1000, list_us / listcheck_us
    printf "export of one slot as a process, medians of %d runs:\n", runs * 4
    printf "  velmorra-slot export  %8d us\n", export_us
    printf "  /bin/true (floor)     %8d us\n", true_us
}'
