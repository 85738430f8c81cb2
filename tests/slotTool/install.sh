#!/usr/bin/env bash
# `cmake --install` puts velmorra-slot, its man page and its bash completion
# where the system looks for them, and the installed program finds the page
# labels in the installed data folder from any working directory, whatever
# texts that directory holds.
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

# A folder holding other page texts where the editor would read them: the
# installed program's labels stay the installed ones.
mkdir -p "$work/elsewhere/data/savesEditor"
for texts in "$work/prefix/share/velmorra-saves-editor/data/savesEditor"/*.txt; do
    sed 's/^Ball speed$/Wrong label/' "$texts" >"$work/elsewhere/data/savesEditor/${texts##*/}"
done
output="$(cd "$work/elsewhere" && "$work/prefix/bin/velmorra-slot" show "$sample")" ||
    fail "the installed velmorra-slot show failed"
echo "$output" | grep -q '^Ball speed (objectValue4)  ' || fail "the installed program shows no labels: $output"

[ "$failures" -eq 0 ] && echo "install: program, man page and completion in place; labels found"
exit "$failures"
