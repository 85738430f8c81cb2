#!/usr/bin/env bash
# Formatting and static analysis of the project's own sources:
# - clang-format (the repository's .clang-format) must leave every *.cpp and
#   *.h outside the build folders as it is, and cmake-format (.cmake-format.py)
#   every CMakeLists.txt;
# - clang-tidy, with the checks listed and explained in .clang-tidy, must find
#   nothing in the editor, velmorra-slot, their libraries, tests, fuzz targets
#   and benchmarks;
# - the manual pages must format without a single groff warning, on a
#   terminal as man shows them, and no word of their text may run into the
#   next sentence (what a font macro line that carries running text gives:
#   ".BR import ). A header" prints "import).Aheader").
# clang-tidy reads the compile commands of a configure-only build in
# build-lint/ (nothing is compiled). That build uses clang, which the fuzz
# targets need and whose flags clang-tidy understands.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build_dir="$root/build-lint"
cd "$root"

manPages=(packaging/velmorra-saves-editor.1 slotTool/velmorra-slot.1)
echo "-- manual pages: ${#manPages[@]} files"
manStatus=0
for page in "${manPages[@]}"; do
    # -ww: every warning; -Tutf8 formats for a terminal, where line filling
    # and adjusting warn (the PostScript default does not); -z drops the
    # output. -P-cbou prints plain characters (no bold or underline).
    warnings="$(groff -man -Tutf8 -ww -z "$page" 2>&1)"
    if [ -n "$warnings" ]; then
        printf '%s\n' "$warnings" >&2
        echo "$page: groff warns (above)." >&2
        manStatus=1
    fi
    glued="$(groff -man -Tutf8 -P-cbou "$page" 2>/dev/null | grep -nE '[a-z)]\.[A-Z][a-z]' || true)"
    if [ -n "$glued" ]; then
        printf '%s\n' "$glued" >&2
        echo "$page: words run into the next sentence in the formatted page (lines above)." >&2
        manStatus=1
    fi
done
[ "$manStatus" -eq 0 ] || exit 1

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
echo "Lint passed: manual pages, formatting (C++ and CMake) and clang-tidy are clean."
