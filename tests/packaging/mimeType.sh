#!/usr/bin/env bash
# The installed file type: with the editor's MIME file in a private mime
# database, a slot resolves to the Velmorra slot type, and every other
# "*.save" (another game's binary save, a text note) keeps the type it has
# without that file. Both resolvers a desktop uses are asked: GIO (file
# managers, file dialogs) and xdg-mime (scripts, "open with" in lighter
# desktops).
source_dir="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../common/shellTest.sh"

slot_type=application/x-velmorra-save
mkdir -p "$work/package/mime/packages" "$work/home" "$work/files"
cp "$source_dir/packaging/velmorra-saves-editor.xml" "$work/package/mime/packages/"
update-mime-database "$work/package/mime" >"$work/update.log" 2>&1 ||
    fail "update-mime-database refused the MIME file: $(cat "$work/update.log")"

slot="$work/files/gameInProgress.save"
cp "$source_dir/data/samples/gameInProgress.save" "$slot"
printf 'Level 3 done, remember the shop\n' >"$work/files/notes.save"
printf 'SAV2\0\0\0\1another game\0' >"$work/files/otherGame.save"

# type_of DATA_DIRS FILE: "gio-type xdg-mime-type", seen with only the given
# system data folders (and an empty user folder, so that nothing the user
# installed takes part).
type_of() {
    local by_gio by_xdg
    by_gio="$(XDG_DATA_HOME="$work/home" XDG_DATA_DIRS="$1" GIO_USE_VFS=local \
        gio info --attributes=standard::content-type "$2" | sed -n 's/^ *standard::content-type: //p')"
    by_xdg="$(XDG_DATA_HOME="$work/home" XDG_DATA_DIRS="$1" XDG_CURRENT_DESKTOP= \
        xdg-mime query filetype "$2")"
    echo "$by_gio $by_xdg"
}

for file in "$work"/files/*; do
    name="$(basename "$file")"
    without="$(type_of /usr/share "$file")"
    with="$(type_of "$work/package:/usr/share" "$file")"
    echo "$name: without the package: $without; with it: $with"
    if [ "$file" = "$slot" ]; then
        [ "$with" = "$slot_type $slot_type" ] || fail "$name is not a Velmorra slot with the package: $with"
    else
        [ "$with" = "$without" ] || fail "the package retypes $name: $without becomes $with"
    fi
done
# Guards the fixture: the note must be a text file to the system, or the
# comparison above would not show a text ".save" keeping its type.
[ "$(type_of /usr/share "$work/files/notes.save")" = "text/plain text/plain" ] ||
    fail "the note is not text/plain without the package"

exit "$failures"
