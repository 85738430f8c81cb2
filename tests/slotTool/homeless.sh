#!/usr/bin/env bash
# velmorra-slot run by a user that has no home at all: HOME and XDG_DATA_HOME
# unset and no entry in the user database. The commands that need the
# preference folder say why there is none; the others work.
program="$1"
sample="$2"
source "$(dirname "${BASH_SOURCE[0]}")/../common/shellTest.sh"

skip_unless_root homeless
# The first user id above 60000 that the user database does not know.
uid=60001
while getent passwd "$uid" >/dev/null; do
    uid=$((uid + 1))
done
as_homeless() { env -u HOME -u XDG_DATA_HOME setpriv --reuid="$uid" --regid="$uid" --clear-groups "$@"; }
chmod 755 "$work"
cp "$sample" "$work/slot.save"
chown "$uid:$uid" "$work/slot.save"
before="$(od -An -tx1 "$work/slot.save" | md5sum)"

expected="cannot find the preference folder: no home folder: HOME is unset or not absolute, and the user database gives none for user id $uid (give --backups DIR)"
for command in "set $work/slot.save skillLevel=0" "backups $work/slot.save"; do
    # shellcheck disable=SC2086 # the command's words are meant to split
    as_homeless "$program" $command >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq 3 ] || fail "$command exited with $status, not 3: $(cat "$work/err")"
    grep -qF "$expected" "$work/err" || fail "$command did not say why: $(cat "$work/err")"
done
[ "$(od -An -tx1 "$work/slot.save" | md5sum)" = "$before" ] || fail "the slot was changed"
as_homeless "$program" check "$work/slot.save" >"$work/out" 2>"$work/err" ||
    fail "check failed without a home: $(cat "$work/err")"

[ "$failures" -eq 0 ] && echo "homeless: the preference folder's absence is reported, check works"
exit "$failures"
