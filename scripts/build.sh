#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR); further arguments go to
# CMake's configure step.
#   scripts/build.sh [CMAKE_ARGUMENT...]
#       the editor, velmorra-slot and the test suite (needs the packages of
#       install-deps.sh's checks group: GoogleTest).
#   scripts/build.sh --run [CMAKE_ARGUMENT...]
#       only what running needs, the editor and velmorra-slot, with only the
#       packages of the build group. A new build folder is configured without
#       the tests, benchmarks and fuzz targets; a folder that already has a
#       configuration keeps its options, so that the tests of a folder
#       configured by the first form (or by hand) stay built and listed for
#       ctest. Either form can follow the other in the same folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"
run_only=false
if [ "${1:-}" = --run ]; then
    run_only=true
    shift
fi

options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
targets=()
if $run_only; then
    if [ ! -f "$build_dir/CMakeCache.txt" ]; then
        options+=(-DSAVES_EDITOR_BUILD_TESTS=OFF -DSAVES_EDITOR_BENCH=OFF -DSAVES_EDITOR_FUZZ=OFF)
    fi
    targets=(--target savesEditor velmorra-slot)
else
    # Explicit, since a folder first configured by --run has them off.
    options+=(-DSAVES_EDITOR_BUILD_TESTS=ON)
fi
cmake -S "$root" -B "$build_dir" "${options[@]}" "$@" >/dev/null
cmake --build "$build_dir" -j"$(nproc)" "${targets[@]}"
