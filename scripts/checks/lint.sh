#!/usr/bin/env bash
# Formatting and static analysis of the project's own sources:
# - clang-format (the repository's .clang-format) must leave every *.cpp and
#   *.h outside the build folders as it is, and cmake-format (.cmake-format.py)
#   every CMakeLists.txt;
# - clang-tidy, with the checks listed and explained in .clang-tidy, must find
#   nothing in the editor, velmorra-slot, their libraries, tests, fuzz targets
#   and benchmarks.
# clang-tidy reads the compile commands of a configure-only build in
# build-lint/ (nothing is compiled). That build uses clang, which the fuzz
# targets need and whose flags clang-tidy understands.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build_dir="$root/build-lint"
cd "$root"

mapfile -t sources < <(find . \( -path ./.git -o -path './build*' \) -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' \) -print | sort)
echo "-- clang-format: ${#sources[@]} files"
clang-format --dry-run -Werror "${sources[@]}"

mapfile -t cmakeFiles < <(find . \( -path ./.git -o -path './build*' \) -prune -o -type f \
    -name CMakeLists.txt -print | sort)
echo "-- cmake-format: ${#cmakeFiles[@]} files"
cmake-format -c .cmake-format.py --check "${cmakeFiles[@]}"

echo "-- clang-tidy"
cmake -S "$root" -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DSAVES_EDITOR_BUILD_TESTS=ON \
    -DSAVES_EDITOR_FUZZ=ON -DSAVES_EDITOR_BENCH=ON -DSAVES_EDITOR_SANITIZE=OFF >/dev/null
log="$build_dir/clang-tidy.log"
status=0
run-clang-tidy -p "$build_dir" -j 2 -quiet \
    "^$root/(app|libs|saves|pages|frame|slotTool|tests|fuzz|bench)/" >"$log" 2>&1 || status=$?
# run-clang-tidy always asks for colours; the per-file command lines and
# counts of diagnostics silenced in system headers are noise, and the
# findings name their files.
sed -E -e 's/\x1b\[[0-9;]*m//g' -e '/^[0-9]+ warnings? generated\.$/d' \
    -e '/^clang-tidy(-[0-9]+)? /d' "$log"
if [ "$status" -ne 0 ]; then
    echo "clang-tidy found problems (full output in $log)." >&2
    exit 1
fi
echo "Lint passed: formatting (C++ and CMake) and clang-tidy are clean."
