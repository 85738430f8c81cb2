#!/usr/bin/env bash
# `cmake --install` puts velmorra-slot, its man page and its bash completion
# where the system looks for them, and the installed program finds the page
# labels in the installed data folder from any working directory.
build_dir="$1"
sample="$2"
source "$(dirname "${BASH_SOURCE[0]}")/../common/shellTest.sh"

cmake --install "$build_dir" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install failed"; exit 1; }
for file in bin/velmorra-slot share/man/man1/velmorra-slot.1 \
    share/bash-completion/completions/velmorra-slot; do
    [ -f "$work/prefix/$file" ] || fail "$file is not installed"
done
[ -x "$work/prefix/bin/velmorra-slot" ] || fail "bin/velmorra-slot is not executable"

mkdir "$work/elsewhere"
output="$(cd "$work/elsewhere" && "$work/prefix/bin/velmorra-slot" show "$sample")" ||
    fail "the installed velmorra-slot show failed"
echo "$output" | grep -q '^Ball speed (objectValue4)  ' || fail "the installed program shows no labels: $output"

[ "$failures" -eq 0 ] && echo "install: program, man page and completion in place; labels found"
exit "$failures"
