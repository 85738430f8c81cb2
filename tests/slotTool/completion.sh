#!/usr/bin/env bash
# The bash completion of velmorra-slot, with the bash-completion helpers it
# calls replaced by stubs that show what was asked for.
set -uo pipefail
source_file="$1"
program="$2"
sample="$3"
failures=0

_init_completion()
{
    words=("${COMP_WORDS[@]}")
    cword=$COMP_CWORD
    cur="${COMP_WORDS[COMP_CWORD]}"
    prev="${COMP_WORDS[COMP_CWORD - 1]}"
}
_filedir() { COMPREPLY=("<files:$1>"); }
compopt() { :; }
complete() { :; }
# shellcheck source=/dev/null
source "$source_file"

expect()
{
    local expected="$1"
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _velmorra_slot
    local got="${COMPREPLY[*]}"
    if [ "$got" != "$expected" ]; then
        echo "FAILED: '$*' completes to '$got', expected '$expected'"
        failures=$((failures + 1))
    fi
}

expect "show export import set check diff backups restore history list --help --version --backups -q --quiet" velmorra-slot ""
expect "show set" velmorra-slot s
expect "<files:save>" velmorra-slot show ""
expect "<files:save>" velmorra-slot check a.save ""
expect "<files:json>" velmorra-slot import ""
expect "<files:json>" velmorra-slot export a.save -o ""
expect "<files:save>" velmorra-slot import a.json --output ""
expect "<files:save>" velmorra-slot set ""
expect "skillLevel=" velmorra-slot set a.save skill
# Every member of the record, in its order; then the values the game uses.
expect "leadingValue= campaignType= skillLevel= objectValue3= objectValue4= racketSize= objectValue6= objectValue7= rimCount= objectValue1= bagBonuses[ campaignInfos= scoreAndCoinsInfos=" \
    velmorra-slot set a.save ""
expect "0 1 2" velmorra-slot set a.save skillLevel=
expect "0 1" velmorra-slot set a.save -o b.save campaignType=
expect "-1" velmorra-slot set a.save rimCount=-
expect "" velmorra-slot set a.save objectValue3=
# Where '=' does not break words, the whole word is completed.
COMP_WORDBREAKS=' ' expect "racketSize=0 racketSize=1 racketSize=2" velmorra-slot set a.save racketSize=
expect "bagBonuses[" velmorra-slot set a.save -o b.save rimCount=1 bag
expect "--help --backups -q --quiet -o --output --force" velmorra-slot set a.save -
expect "--help --backups -q --quiet --json" velmorra-slot diff -
expect "--json" velmorra-slot backups --j
expect "--json" velmorra-slot history --j
expect "--json" velmorra-slot list --j
expect "<files:-d>" velmorra-slot --backups ""
expect "<files:-d>" velmorra-slot list ""
expect "<files:save>" velmorra-slot restore ""

# After "restore FILE": the names of FILE's backups, as the program lists them.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME="$scratch/data"
cp "$sample" "$scratch/slot.save"
for level in 0 1; do
    "$program" -q --backups "$scratch/kept" set "$scratch/slot.save" "skillLevel=$level" || exit 1
done
names=()
while IFS= read -r line; do names+=("${line##*/}"); done \
    < <("$program" backups --backups "$scratch/kept" "$scratch/slot.save")
if [ "${#names[@]}" -ne 2 ] || [[ ${names[0]} != *.save ]]; then
    echo "FAILED: two backups were expected, 'backups' lists: ${names[*]}"
    failures=$((failures + 1))
fi
expect "${names[*]}" "$program" --backups "$scratch/kept" restore "$scratch/slot.save" ""
expect "${names[*]}" "$program" restore "$scratch/slot.save" --backups "$scratch/kept" ""
expect "${names[0]}" "$program" restore --backups="$scratch/kept" "$scratch/slot.save" "${names[0]}"
expect "" "$program" restore --backups "$scratch/kept" "$scratch/slot.save" "${names[0]}" ""
expect "" "$program" restore "$scratch/slot.save" ""

# A slot whose name needs quoting, typed in any of the shell's ways: the word
# is unquoted, never run, before its backups are asked for.
cd "$scratch" || exit 1
for slot in "my slot.save" "it's.save" "star*.save" 'a$(touch ran).save' 'x`touch ran`.save'; do
    cp "$sample" "$scratch/$slot"
    "$program" -q --backups "$scratch/kept" set "$scratch/$slot" "skillLevel=1" || exit 1
done
backupOf()
{
    local line
    line="$("$program" backups --backups "$scratch/kept" "$scratch/$1")"
    line="${line##*/}"
    printf '%s' "${line%\'}"
}
while IFS='|' read -r slot typed; do
    expect "$(backupOf "$slot")" "$program" --backups "$scratch/kept" restore "$scratch/$typed" ""
done <<'CASES'
my slot.save|my\ slot.save
my slot.save|"my slot.save"
my slot.save|'my slot.save'
my slot.save|my' 'slot.save
it's.save|it\'s.save
it's.save|"it's.save"
it's.save|'it'\''s.save'
star*.save|star\*.save
star*.save|'star*.save'
a$(touch ran).save|'a$(touch ran).save'
a$(touch ran).save|a\$\(touch\ ran\).save
a$(touch ran).save|"a\$(touch ran).save"
x`touch ran`.save|'x`touch ran`.save'
x`touch ran`.save|"x\`touch ran\`.save"
CASES
expect "$(backupOf "my slot.save")" "$program" --backups "'$scratch/kept'" restore "$scratch/my\\ slot.save" ""
if [ -e "$scratch/ran" ] || [ -e ran ]; then
    echo "FAILED: completing a slot's name ran a command in it"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "bash completion: all cases complete as expected"
exit "$failures"
