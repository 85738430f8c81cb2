#!/usr/bin/env bash
# Each catalog follows its language's glossary (po/glossary/<language>.txt):
# a text whose English names a thing of the glossary names it by the
# glossary's word in the translation, never by one of the words set aside.
# The French catalog also follows French spacing.
source_dir="$1"
source "$source_dir/tests/common/shellTest.sh"

while read -r language; do
    glossary="$source_dir/po/glossary/$language.txt"
    [ -f "$glossary" ] || { fail "po/LINGUAS names $language, which has no $glossary"; continue; }
    # One line per text: msgid and msgstr (the singular), unwrapped.
    msgcat --no-wrap --no-location "$source_dir/po/$language.po" | LC_ALL=C awk -v glossary="$glossary" '
        BEGIN {
            FS = "\t"
            while ((getline line < glossary) > 0) {
                if (line ~ /^#/ || line == "") continue
                if (line ~ /^=/) { exempt[substr(line, 2)] = 1; continue }
                split(line, field, "\t")
                words++
                english[words] = field[1]; word[words] = field[2]; aside[words] = field[3]
            }
        }
        /^msgid "/ { id = substr($0, 8, length($0) - 8); next }
        /^msgstr(\[0\])? "/ {
            text = $0
            sub(/^msgstr(\[0\])? "/, "", text)
            sub(/"$/, "", text)
            if (id == "" || id in exempt) next
            for (i = 1; i <= words; i++) {
                # A word of the text, not part of a name ("velmorra-slot").
                if (tolower(id) !~ ("(^|[^a-z_-])" english[i])) continue
                if (tolower(text) !~ word[i])
                    print "\"" id "\" does not say " word[i] " for " english[i] ": \"" text "\""
                if (aside[i] != "" && tolower(text) ~ aside[i])
                    print "\"" id "\" says one of " aside[i] " for " english[i] ": \"" text "\""
            }
        }' >"$work/$language.out"
    [ -s "$work/$language.out" ] && fail "po/$language.po strays from its glossary:
$(cat "$work/$language.out")"
    # French puts a no-break space inside « » and before : ; ? !, so that no
    # line of a wrapped text starts with them or ends with «.
    if [ "${language%%_*}" = fr ]; then
        msgcat --no-wrap --no-location "$source_dir/po/$language.po" |
            awk '/^msgid/ { translation = 0 } /^msgstr/ { translation = 1 } translation' |
            grep -E ' [:;?!]|« | »' >"$work/$language.spaces" &&
            fail "po/$language.po has an ordinary space where French wants a no-break one:
$(cat "$work/$language.spaces")"
    fi
done <"$source_dir/po/LINGUAS"

exit "$failures"
