#!/usr/bin/env bash
# The catalog template holds exactly the texts marked in the sources (a text
# marked but not extracted, or extracted and then removed, fails), and each
# language's catalog translates every one of them, with nothing fuzzy.
source_dir="$1"
build_dir="$2"
source "$source_dir/tests/common/shellTest.sh"

template="$source_dir/po/velmorra-saves-editor.pot"
bash "$source_dir/scripts/extract-messages.sh" "$source_dir" "$work/fresh.pot" ||
    { echo "FAILED: the extraction failed"; exit 1; }
# The texts only: the line numbers move with every edit.
texts() { msgcat --no-location --sort-output --no-wrap "$1" | grep -v '^#'; }
diff <(texts "$template") <(texts "$work/fresh.pot") >"$work/template.diff" ||
    fail "po/velmorra-saves-editor.pot is not up to date (cmake --build $build_dir --target pot, then msgmerge): $(cat "$work/template.diff")"

while read -r language; do
    catalog="$source_dir/po/$language.po"
    [ -f "$catalog" ] || { fail "po/LINGUAS names $language, which has no po/$language.po"; continue; }
    statistics="$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$catalog" 2>&1)" ||
        fail "po/$language.po does not compile: $statistics"
    grep -Eq 'untranslated|fuzzy' <<<"$statistics" &&
        fail "po/$language.po is incomplete: $statistics"
    # Every text of the template, and no other.
    LC_ALL=C msgcmp --use-untranslated "$catalog" "$template" >"$work/cmp" 2>&1 ||
        fail "po/$language.po lacks texts of the template: $(cat "$work/cmp")"
    obsolete="$(msgattrib --only-obsolete --no-wrap "$catalog" | grep -c '^#~ msgid' || true)"
    extra="$(msgcomm --less-than=2 --unique --no-location "$catalog" "$template" 2>/dev/null |
        grep -c '^msgid "[^"]' || true)"
    [ "$extra" -eq 0 ] || fail "po/$language.po has $extra texts the template lacks"
    [ "$obsolete" -eq 0 ] || fail "po/$language.po keeps $obsolete obsolete texts"
done <"$source_dir/po/LINGUAS"

exit "$failures"
