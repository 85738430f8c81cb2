#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each one for
# FUZZ_SECONDS (default 60) on a scratch copy of its seed corpus, after
# replaying the inputs of earlier findings kept in fuzz/regressions/<target>/.
# Any crash, sanitizer report, leak, timeout or excessive allocation fails the
# check. Prints, per target, the executions per second and the final corpus size.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build_dir="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
jobs="${JOBS:-2}"
targets=(slotReader slotRoundTrip textsFile slotJsonRoundTrip slotJsonImport)

CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSAVES_EDITOR_FUZZ=ON -DSAVES_EDITOR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j"$jobs" --target fuzzTargets

scratch="$(mktemp -d /tmp/savesEditorFuzz.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT

# -timeout: a single input may not take a second (no hang);
# -malloc_limit_mb: no single allocation may be large (bounded memory);
# -rss_limit_mb: nor may the whole process grow.
limits=(-timeout=1 -malloc_limit_mb=64 -rss_limit_mb=1024)
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:print_stacktrace=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

summary=()
for target in "${targets[@]}"; do
    binary="$build_dir/fuzz/${target}Fuzz"
    regressions="$root/fuzz/regressions/$target"
    kept_count=0
    if [ -d "$regressions" ]; then
        kept_count="$(find "$regressions" -type f | wc -l)"
    fi
    if [ "$kept_count" -gt 0 ]; then
        echo "== $target: replaying $kept_count kept findings"
        "$binary" "${limits[@]}" "$regressions"/* >"$scratch/$target.replay.log" 2>&1 || {
            cat "$scratch/$target.replay.log"
            echo "FAILED: $target fails again on a kept finding" >&2
            exit 1
        }
    fi

    corpus="$scratch/corpus-$target"
    artifacts="$scratch/artifacts-$target/"
    mkdir -p "$corpus" "$artifacts"
    cp "$root/fuzz/corpus/$target/"* "$corpus/"
    echo "== $target: fuzzing for $seconds s"
    status=0
    "$binary" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$artifacts" "$corpus" >"$scratch/$target.log" 2>&1 || status=$?
    if [ "$status" -ne 0 ] || [ -n "$(ls -A "$artifacts")" ]; then
        tail -n 60 "$scratch/$target.log"
        kept="$root/build-fuzz-findings/$target"
        mkdir -p "$kept"
        cp "$artifacts"* "$kept/" 2>/dev/null || true
        echo "FAILED: $target found a fault (exit $status); inputs copied to $kept" >&2
        exit 1
    fi
    execs="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$scratch/$target.log")"
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$target.log")"
    files="$(find "$corpus" -type f | wc -l)"
    bytes="$(find "$corpus" -type f -printf '%s\n' | awk '{ total += $1 } END { print total + 0 }')"
    summary+=("$(printf '%-14s %8s exec/s  %10s runs  corpus %5s files, %8s bytes' \
        "$target" "$execs" "$runs" "$files" "$bytes")")
done

echo "== Fuzzing summary ($seconds s per target, no finding)"
printf '%s\n' "${summary[@]}"
