#!/usr/bin/env bash
# The editor's window and velmorra-slot in French, under a French locale
# generated here (the machine need not have one): the added menus, the title
# and the unsaved-work question are French, while the log of the same
# session is byte for byte the one written under the C locale.
translation_tests="$1"
slot_tool="$2"
source_dir="$3"
source "$source_dir/tests/common/shellTest.sh"

command -v localedef >/dev/null || { echo "FAILED: localedef is missing (the locales package)"; exit 1; }
mkdir -p "$work/locales"
# localedef exits with 1 for mere warnings; the locale is there all the same.
localedef -i fr_FR -f UTF-8 "$work/locales/fr_FR.UTF-8" 2>"$work/localedef.err"
if [ ! -f "$work/locales/fr_FR.UTF-8/LC_MESSAGES/SYS_LC_MESSAGES" ]; then
    echo "FAILED: cannot generate fr_FR.UTF-8: $(cat "$work/localedef.err")"
    exit 1
fi

# Only the variables named here choose the language.
in_language() {
    local locale="$1"
    shift
    env -u LC_ALL -u LC_MESSAGES -u LANGUAGE -u LC_CTYPE LOCPATH="$work/locales" LANG="$locale" "$@"
}

for run in "C en english" "fr_FR.UTF-8 fr french"; do
    read -r locale language name <<<"$run"
    in_language "$locale" TRANSLATION_LANGUAGE="$language" LOG_OUTPUT="$work/$name.log" \
        "$translation_tests" --gtest_filter='TranslatedWindow.*' >"$work/$name.out" 2>&1 ||
        fail "the window in $name: $(cat "$work/$name.out")"
done
# The two sessions run one after the other: a header string the session
# stamps with the clock's minute may differ between them, nothing else may.
without_clock() {
    sed -E 's/[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}/<minute>/g' "$1"
}
if [ -s "$work/english.log" ] && [ -s "$work/french.log" ]; then
    without_clock "$work/english.log" >"$work/english.plain"
    without_clock "$work/french.log" >"$work/french.plain"
    cmp -s "$work/english.plain" "$work/french.plain" ||
        fail "the log differs in French: $(diff "$work/english.plain" "$work/french.plain")"
else
    fail "a session wrote no log"
fi

# velmorra-slot: its own words in French, the C locale's in English. French
# puts a no-break space before ; and ? (narrow) and inside « » (full).
narrow=$'\xe2\x80\xaf'
full=$'\xc2\xa0'
in_language fr_FR.UTF-8 "$slot_tool" frobnicate >"$work/slot.out" 2>"$work/slot.err"
status=$?
[ "$status" -eq 2 ] || fail "an unknown command exits with $status in French, not 2"
grep -qx "velmorra-slot: 'frobnicate' n'est pas une commande${narrow}; voir --help" "$work/slot.err" ||
    fail "velmorra-slot's message is not French: $(cat "$work/slot.err")"
in_language C "$slot_tool" frobnicate 2>"$work/slot.err"
grep -qx "velmorra-slot: 'frobnicate' is not a command; see --help" "$work/slot.err" ||
    fail "velmorra-slot's message is not English under C: $(cat "$work/slot.err")"
# The parts the command-line library would word: the help's frame, a missing
# argument, the suggestion.
in_language fr_FR.UTF-8 "$slot_tool" check --help >"$work/slot.out" 2>"$work/slot.err"
grep -qx "Utilisation: velmorra-slot check \[OPTIONS\] FILES\.\.\." "$work/slot.out" ||
    fail "velmorra-slot's help is not framed in French: $(cat "$work/slot.out")"
grep -q "^  -h,--help  *Afficher cette aide et quitter$" "$work/slot.out" ||
    fail "velmorra-slot's help option is not described in French: $(cat "$work/slot.out")"
in_language fr_FR.UTF-8 "$slot_tool" diff a.save 2>"$work/slot.err"
grep -qx "velmorra-slot: diff: B manque (voir «${full}velmorra-slot diff --help${full}»)" "$work/slot.err" ||
    fail "a missing argument is not told in French: $(cat "$work/slot.err")"
in_language fr_FR.UTF-8 "$slot_tool" shwo 2>"$work/slot.err"
grep -qx "velmorra-slot: 'shwo' n'est pas une commande (vouliez-vous dire show${narrow}?)${narrow}; voir --help" \
    "$work/slot.err" || fail "the suggestion is not French: $(cat "$work/slot.err")"

exit "$failures"
