#!/usr/bin/env bash
# Extracts every text marked for translation into a catalog template (.pot):
# the editor's _(), wxPLURAL and wxTRANSLATE, velmorra-slot's and the
# editor's command line's _() (gettext), the desktop entry and the AppStream
# metainfo. The build's "pot" target writes po/velmorra-saves-editor.pot with
# it; the test "translationTemplate" compares a fresh extraction with that file.
#   scripts/extract-messages.sh SOURCE_DIR OUTPUT.pot
set -euo pipefail
source_dir="$1"
output="$2"
cd "$source_dir"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Sorted, so that the template does not depend on the order of the file system.
find app frame pages saves slotTool libs \( -name '*.cpp' -o -name '*.h' \) -print |
    LC_ALL=C sort >"$work/sources"

common=(--from-code=UTF-8 --add-comments=TRANSLATORS: --sort-by-file --no-wrap
    --package-name=velmorra-saves-editor --msgid-bugs-address=maintainers@users.noreply.c-seed-650fd536.example)
# One template, one header: the later runs join the first one's output.
xgettext "${common[@]}" --language=C++ --keyword=_ --keyword=wxTRANSLATE \
    --keyword=wxPLURAL:1,2 --files-from="$work/sources" -o "$work/all.pot"
xgettext "${common[@]}" --join-existing --language=Desktop \
    --keyword=Name --keyword=GenericName --keyword=Comment --keyword=Keywords \
    packaging/com.quillstead.VelmorraSavesEditor.desktop.in -o "$work/all.pot"
# The metainfo's rules are found by its name, which the ".in" hides.
cp packaging/com.quillstead.VelmorraSavesEditor.metainfo.xml.in "$work/app.metainfo.xml"
(cd "$work" && xgettext "${common[@]}" --join-existing app.metainfo.xml -o all.pot)
# Named by its source in the catalogs.
sed -i 's|app.metainfo.xml:|packaging/com.quillstead.VelmorraSavesEditor.metainfo.xml.in:|' "$work/all.pot"

# A template without a creation date, so that it changes only with its texts.
sed -e '/^"POT-Creation-Date:/d' "$work/all.pot" >"$output"
