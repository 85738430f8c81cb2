#!/usr/bin/env bash
# velmorra-slot run as the user "nobody" where permission bits matter, which
# root would ignore: a folder that user may write and search but not list.
program="$1"
sample="$2"
source "$(dirname "${BASH_SOURCE[0]}")/../common/shellTest.sh"

skip_unless_root unprivileged
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
chmod 755 "$work"
mkdir "$work/backups" "$work/saves"
cp "$sample" "$work/saves/slot.save"
chown nobody:nogroup "$work/backups" "$work/saves" "$work/saves/slot.save"
chmod 300 "$work/saves"

# Replaced, and the folder flushed some other way: a plain success.
as_nobody "$program" set "$work/saves/slot.save" skillLevel=2 --backups "$work/backups" \
    >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "set in a folder of mode 300 exited with $status: $(cat "$work/err")"
grep -q "couldn't" "$work/err" && fail "set in a folder of mode 300 reported: $(cat "$work/err")"
skill="$("$program" export "$work/saves/slot.save" | grep '"skillLevel"')"
case "$skill" in
*2,) ;;
*) fail "the slot was not changed: $skill" ;;
esac

[ "$failures" -eq 0 ] && echo "unprivileged: set saves into a folder it cannot list"
exit "$failures"
