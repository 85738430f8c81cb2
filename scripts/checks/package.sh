#!/usr/bin/env bash
# Builds the Debian source package from debian/ (dpkg-buildpackage -S), then
# the binary packages from that source package alone (dpkg-buildpackage -b:
# debhelper, the tests that need no display, every hardening flag), all in
# build-package/, and checks them:
# - the build has no compiler warning;
# - lintian on both .changes finds no error and no warning (info and
#   pedantic tags are listed; the ones that remain are explained in
#   debian/*.lintian-overrides);
# - every program in the two packages (the editor's and velmorra-slot's) is
#   hardened (hardening-check), stripped, and has its debug information in
#   its -dbgsym package;
# - desktop entry, AppStream metainfo (pedantic, with the network, its
#   releases those of the changelog) and dependencies are sound: the editor
#   depends on velmorra-slot of its version, and velmorra-slot, with all
#   that its dependencies pull in, on no toolkit or window system package;
# - the documentation is installed: README in both, the example slots;
# - unpacked into a temporary root, its file type is resolved by gio and by
#   xdg-mime: a sample slot is a Velmorra slot, a foreign ".save" is not;
# - the unpacked editor, started through its launcher from an unrelated
#   folder with a slot named relative to that folder, opens its window with
#   all texts loaded and shows the slot (its log line and a field's value).
set -euo pipefail

package_name=velmorra-saves-editor
tool_package=velmorra-slot
app_id=com.quillstead.VelmorraSavesEditor
mime_type=application/x-velmorra-save
# Once a slot is loaded, the title names it: "<file> - Saves editor".
window_title=' - Saves editor'
expected_output='Pref path opened with success !'
# The score of data/samples/gameInProgress.save (see libs/gameSave/FORMAT.md).
sample_score=48210
script="$(readlink -f "$0")"
root="$(cd "$(dirname "$script")/../.." && pwd)"

fail()
{
    echo "package check: $*" >&2
    exit 1
}

# Runs on the virtual display, in the unrelated working directory: starts the
# launcher with a slot, waits for the window, checks what start-up reported
# and what the window shows, ends it.
start_installed()
{
    local launcher="$1" slot="$2" output="$3" error_log="$4"
    . "$root/scripts/checks/windowText.sh"
    "$launcher" "$slot" >"$output" 2>"$output.stderr" &
    local pid=$!
    trap 'kill "$pid" 2>/dev/null || true' EXIT

    local window=""
    for _ in $(seq 1 300); do
        window="$(xdotool search --onlyvisible --name "${window_title}\$" 2>/dev/null | head -n1 || true)"
        [ -n "$window" ] && break
        if ! kill -0 "$pid" 2>/dev/null; then
            cat "$output" "$output.stderr" >&2
            fail "the installed editor ended before its window appeared"
        fi
        sleep 0.1
    done
    if [ -z "$window" ]; then
        cat "$output" "$output.stderr" >&2
        fail "the window \"$window_title\" of the installed editor did not appear"
    fi

    # The standard output holds the success line alone only when the
    # preference folder and both log files opened; the texts loader reports a
    # missing or malformed texts file into the error log.
    if ! printf '%s\n' "$expected_output" | cmp -s - "$output"; then
        echo "standard output was:" >&2
        cat "$output" >&2
        fail "the installed editor's start-up output is not \"$expected_output\""
    fi
    [ -f "$error_log" ] || fail "the error log $error_log was not created"
    if [ -s "$error_log" ]; then
        cat "$error_log" >&2
        fail "the installed editor wrote to its error log $error_log"
    fi

    # The launcher made the relative slot path absolute before changing to
    # the data folder.
    sleep 0.5
    local log absolute_slot score
    absolute_slot="$PWD/$slot"
    log="$(read_log_window "$window")"
    echo "Log window:"
    sed 's/^/    /' <<<"$log"
    grep -qxF "Save file: '$absolute_slot' loaded with success !" <<<"$log" ||
        fail "the log window does not report $absolute_slot as loaded"
    # The "Game objects" tab, then its "Score" field.
    click_at "$window" 228 43
    score="$(read_text_at "$window" 545 170)"
    echo "Score field on the Game objects tab: $score"
    [ "$score" = "$sample_score" ] || fail "the Score field shows '$score', not $sample_score"

    # Without a window manager nothing can ask the window to close, and
    # destroying it under the toolkit's feet leaves the process running: end
    # the editor as a session logout would.
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null || true
    trap - EXIT
}

if [ "${1:-}" = "--start-installed" ]; then
    shift
    start_installed "$@"
    exit 0
fi

build_dir="$root/build-package"
version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
architecture="$(dpkg --print-architecture)"
tree="$build_dir/tree/$package_name-$version"
unpacked="$build_dir/$package_name-$version"

echo "-- Building the source package"
# From a copy of the files git knows (tracked, and new ones it does not
# ignore) as they are in the working tree, so that nothing else of the
# checkout (build folders, local files) can make the build pass.
rm -rf "$build_dir"
mkdir -p "$tree"
mapfile -d '' files < <(git -C "$root" ls-files -z --cached --others --exclude-standard)
present=()
for file in "${files[@]}"; do
    if [ -e "$root/$file" ] || [ -L "$root/$file" ]; then
        present+=("$file")
    fi
done
(cd "$root" && printf '%s\0' "${present[@]}" | tar --null -T - -cf -) | tar -xf - -C "$tree"
(cd "$tree" && dpkg-buildpackage -us -uc -S) >"$build_dir/source.log" 2>&1 || {
    cat "$build_dir/source.log" >&2
    fail "dpkg-buildpackage -S failed (log above)"
}
source_changes="$build_dir/${package_name}_${version}_source.changes"
dcmd mv "$build_dir/tree/$(basename "$source_changes")" "$build_dir/"
rm -rf "$build_dir/tree"
dsc="$build_dir/${package_name}_${version}.dsc"
[ -f "$dsc" ] || fail "dpkg-buildpackage -S made no $(basename "$dsc")"
echo "Built $(basename "$dsc") and $(basename "$source_changes")"

echo "-- Building the binary packages from $(basename "$dsc")"
# The binaries come from the unpacked source package alone: a file the
# build needs that the source package lacks fails here. debian/rules adds
# every hardening flag of dpkg-buildflags.
dpkg-source -x "$dsc" "$unpacked" >/dev/null
(cd "$unpacked" && dpkg-buildpackage -us -uc -b) >"$build_dir/binary.log" 2>&1 || {
    cat "$build_dir/binary.log" >&2
    fail "dpkg-buildpackage -b failed (log above)"
}
# The package's flags (fortified, optimised) show warnings that a development
# build does not: the release build must have none either.
if grep -E ': warning: .*\[-W[^]]*\]' "$build_dir/binary.log"; then
    fail "the package build has compiler warnings (above)"
fi
binary_changes="$build_dir/${package_name}_${version}_${architecture}.changes"
deb="$build_dir/${package_name}_${version}_${architecture}.deb"
tool_deb="$build_dir/${tool_package}_${version}_${architecture}.deb"
dbgsyms=("$build_dir/${package_name}-dbgsym_${version}_${architecture}.deb"
    "$build_dir/${tool_package}-dbgsym_${version}_${architecture}.deb")
[ -f "$binary_changes" ] || fail "dpkg-buildpackage -b made no $(basename "$binary_changes")"
for file in "$deb" "$tool_deb" "${dbgsyms[@]}"; do
    [ -f "$file" ] || fail "dpkg-buildpackage -b made no $(basename "$file")"
done
grep -q '^[0-9]*% tests passed, 0 tests failed out of [1-9]' "$build_dir/binary.log" ||
    fail "the package build ran no tests (the display-free tests must run unless nocheck)"
grep -m1 'tests passed' "$build_dir/binary.log"
echo "dpkg-buildpackage: built $(dcmd "$binary_changes" | grep -v '\.changes$' | xargs -n1 basename | tr '\n' ' ')"

echo "-- lintian on the .changes"
# --fail-on: any error or warning fails; info and pedantic tags are shown,
# and those that remain are overridden with their reasons in the package's
# overrides file.
lintian --fail-on error,warning --display-info --pedantic --display-experimental --show-overrides \
    "$source_changes" "$binary_changes"
echo "lintian: no error, no warning"

echo "-- Checking its dependencies"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
IFS=',' read -ra dependencies <<<"$depends"
for dependency in "${dependencies[@]}"; do
    name="$(echo "$dependency" | sed -e 's/^ *//' -e 's/[ (].*//')"
    case "$name" in
    *-dev) fail "the package depends on the development package $name" ;;
    esac
done
for runtime in libwxgtk3.2-1 libwxbase3.2-1; do
    echo "$depends" | grep -Eq "(^|, )$runtime( |,|$)" || fail "the package does not depend on $runtime"
done
echo "$depends" | grep -Eq "(^|, )$tool_package \\(= $version\\)(,|$)" ||
    fail "the editor does not depend on $tool_package (= $version)"
[ "$(dpkg-deb -f "$deb" Section)" = utils ] || fail "the package's section is not utils"

# velmorra-slot runs where no window system is installed: neither it nor
# anything its dependencies pull in is a toolkit or X package.
tool_depends="$(dpkg-deb -f "$tool_deb" Depends)"
echo "$tool_package Depends: $tool_depends"
mapfile -t pulled < <(sed -e 's/([^)]*)//g' -e 's/[|,]/\n/g' <<<"$tool_depends" |
    sed -e 's/ //g' -e '/^$/d' |
    xargs apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
        --no-replaces --no-enhances | grep -v '^ ' | sed 's/[<>]//g' | sort -u)
echo "$tool_package pulls in ${#pulled[@]} packages: ${pulled[*]}"
[ ${#pulled[@]} -gt 0 ] || fail "apt-cache found none of $tool_package's dependencies"
toolkit='^(libwx|libgtk|libgdk|libx11|libxcb|libxext|libxrender|libcairo|libpango|libatk|libglib|libwayland|libgl1|libegl)'
if printf '%s\n' "${pulled[@]}" | grep -E "$toolkit"; then
    fail "$tool_package pulls in the toolkit packages above"
fi
for field in Breaks Replaces; do
    [ "$(dpkg-deb -f "$tool_deb" "$field")" = "$package_name (<< 1.1.0~)" ] ||
        fail "$tool_package does not declare $field: $package_name (<< 1.1.0~) for the upgrade from the single package"
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
package_root="$work/root"
empty_dir="$work/elsewhere"
data_home="$work/data-home"
mkdir -p "$package_root" "$empty_dir" "$data_home" "$work/slots"
dpkg-deb -x "$deb" "$package_root"
dpkg-deb -x "$tool_deb" "$package_root"

echo "-- hardening-check"
# Control flow integrity: the compiler marks every object of ours (IBT and
# SHSTK, from -fcf-protection), but the linker marks a program only when all
# its objects are marked, and Debian 12's C library start-up files are not:
# no program on Debian 12 gets the mark (/usr/bin/ls neither). That one line
# is shown but cannot be required; every other line must say "yes".
mapfile -t programs < <(find "$package_root" -type f -perm -u+x -exec sh -c \
    'file --brief "$1" | grep -q "^ELF"' sh {} \; -print | sort)
[ ${#programs[@]} -gt 0 ] || fail "the package holds no program"
for program in "${programs[@]}"; do
    report="$(hardening-check --nocfprotection "$program")" || {
        echo "$report"
        fail "${program#"$package_root"} is not fully hardened"
    }
    echo "$report" | sed "s#$package_root##"
    if grep '^ ' <<<"$report" | grep -v ': yes' | grep -qv '^ Control flow integrity:'; then
        fail "${program#"$package_root"} has a hardening feature that is not \"yes\""
    fi
done

echo "-- Debug symbols"
# Each program is stripped, without the compilers' version notes, and its
# debug information is in the -dbgsym package under its build id.
dbgsym_root="$work/dbgsym"
mkdir -p "$dbgsym_root"
for dbgsym in "${dbgsyms[@]}"; do
    dpkg-deb -x "$dbgsym" "$dbgsym_root"
done
for program in "${programs[@]}"; do
    name="${program#"$package_root"}"
    file --brief "$program" | grep -q ', stripped' || fail "$name is not stripped"
    # Read whole before grep: under pipefail, grep -q leaving early would kill
    # the reader with SIGPIPE and fail the pipe at random.
    if grep -q ' \.comment ' <<<"$(readelf -S --wide "$program")"; then
        fail "$name keeps its .comment section"
    fi
    build_id="$(file --brief "$program" | sed -n 's/.*BuildID\[sha1\]=\([0-9a-f]*\).*/\1/p')"
    [ -n "$build_id" ] || fail "$name has no build id"
    debug_file="$dbgsym_root/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"
    [ -f "$debug_file" ] || fail "the -dbgsym package lacks the debug file of $name (build id $build_id)"
    # objdump, since readelf complains about the program interpreter that a
    # separate debug file names but does not hold.
    grep -q ' \.debug_info ' <<<"$(objdump --section-headers "$debug_file")" ||
        fail "the debug file of $name holds no debug information"
    echo "$name: stripped, debug information in ${debug_file#"$dbgsym_root"}"
done

echo "-- Validating the desktop entry and the AppStream metainfo"
desktop_file="$package_root/usr/share/applications/$app_id.desktop"
metainfo_file="$package_root/usr/share/metainfo/$app_id.metainfo.xml"
for file in "$desktop_file" "$metainfo_file" \
    "$package_root/usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
    "$package_root/usr/share/mime/packages/$package_name.xml" \
    "$package_root/usr/share/doc/$package_name/copyright" \
    "$package_root/usr/share/doc/$package_name/changelog.gz" \
    "$package_root/usr/share/man/man1/$package_name.1.gz" \
    "$package_root/usr/share/doc/$package_name/README.md.gz" \
    "$package_root/usr/share/doc/$tool_package/README.md.gz" \
    "$package_root/usr/share/doc/$tool_package/copyright" \
    "$package_root/usr/share/doc/$tool_package/examples/gameInProgress.save" \
    "$package_root/usr/share/doc/$tool_package/examples/newGame.save" \
    "$package_root/usr/share/man/man1/$tool_package.1.gz" \
    "$package_root/usr/share/bash-completion/completions/$tool_package"; do
    [ -f "$file" ] || fail "the packages lack ${file#"$package_root"}"
done
for file in "$package_root/usr/share/doc/$tool_package/examples"/*; do
    cmp "$file" "$root/data/samples/$(basename "$file")" || fail "the example $(basename "$file") is not the sample slot"
done
[ ! -e "$package_root/usr/share/$package_name/data/samples" ] || fail "the sample slots are still installed as data"
# Each file in one package only (dpkg refuses to install the second).
if for file in "$deb" "$tool_deb"; do dpkg-deb -c "$file"; done | grep -v '/$' | awk '{print $6}' |
    sort | uniq -d | grep .; then
    fail "the two packages share the files above"
fi
for size in 16 22 24 32 48 64 128 256; do
    icon="$package_root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    file --brief "$icon" | grep -q "PNG image data, $size x $size," ||
        fail "the ${size}x${size} icon is missing or of another size"
done
desktop-file-validate "$desktop_file"
# With the network: every address the metainfo gives would be fetched.
appstreamcli validate --pedantic "$metainfo_file"
# The metainfo's releases are the changelog's entries, newest first, with
# the day of each entry (in UTC).
changelog_releases="$(dpkg-parsechangelog -l "$root/debian/changelog" --format rfc822 --all |
    while IFS= read -r line; do
        case "$line" in
        Version:*) printf '%s ' "${line#Version: }" ;;
        Date:*) date -u -d "${line#Date: }" +%F ;;
        esac
    done)"
metainfo_releases="$(grep -o '<release version="[^"]*" date="[^"]*"' "$metainfo_file" |
    sed 's/<release version="\([^"]*\)" date="\([^"]*\)"/\1 \2/')"
echo "Releases in the changelog: $(tr '\n' ';' <<<"$changelog_releases")"
[ "$changelog_releases" = "$metainfo_releases" ] ||
    fail "the metainfo's releases ($(tr '\n' ';' <<<"$metainfo_releases")) are not the changelog's"
grep -qx "Exec=$package_name %f" "$desktop_file" || fail "the desktop entry does not run the launcher with the file"
grep -qx "MimeType=$mime_type;" "$desktop_file" || fail "the desktop entry does not declare $mime_type"
launcher="$package_root/usr/bin/$package_name"
[ -x "$launcher" ] || fail "the package lacks the launcher /usr/bin/$package_name"
file --brief "$package_root/usr/libexec/$package_name/savesEditor" | grep -q '^ELF' ||
    fail "the packaged editor is not an executable"

echo "-- Resolving the file type in the unpacked root"
update-mime-database "$package_root/usr/share/mime" 2>/dev/null
update-desktop-database "$package_root/usr/share/applications"
sample="$work/slots/gameInProgress.save"
foreign="$work/slots/otherGame.save"
cp "$package_root/usr/share/doc/$tool_package/examples/gameInProgress.save" "$sample"
printf 'SAV2\0\0\0\1another game\0' >"$foreign"
export XDG_DATA_DIRS="$package_root/usr/share:/usr/share"
for file in "$sample" "$foreign"; do
    by_gio="$(gio info --attributes=standard::content-type "$file" | sed -n 's/^ *standard::content-type: //p')"
    by_xdg="$(XDG_CURRENT_DESKTOP= xdg-mime query filetype "$file")"
    echo "$(basename "$file"): gio: $by_gio, xdg-mime: $by_xdg"
    if [ "$file" = "$sample" ]; then
        expected="$mime_type"
    else
        expected=application/octet-stream
    fi
    [ "$by_gio" = "$expected" ] || fail "gio gives $by_gio for $(basename "$file"), not $expected"
    [ "$by_xdg" = "$expected" ] || fail "xdg-mime gives $by_xdg for $(basename "$file"), not $expected"
done
handler="$(XDG_CURRENT_DESKTOP= xdg-mime query default "$mime_type")"
echo "$mime_type opens with: $handler"
[ "$handler" = "$app_id.desktop" ] || fail "$mime_type does not open with the editor's desktop entry"
unset XDG_DATA_DIRS

echo "-- Starting the unpacked editor from $empty_dir with ../slots/$(basename "$sample")"
(
    cd "$empty_dir"
    # -noreset: Xvfb otherwise resets whenever its last client leaves, and
    # refuses the editor if xdotool's poll has just disconnected.
    XDG_DATA_HOME="$data_home" xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" \
        "$script" --start-installed "$launcher" "../slots/$(basename "$sample")" \
        "$work/output.txt" "$data_home/Quillstead/Velmorra/savesEditorErrorLog.txt"
)
[ -z "$(ls -A "$empty_dir")" ] || fail "the editor wrote into its working directory $empty_dir"
echo "Package check passed: $(basename "$deb"), $(basename "$tool_deb") and their -dbgsym packages, built from $(basename "$dsc"), are lintian-clean; their programs are hardened, velmorra-slot pulls in no toolkit, the file type resolves, and the editor opens a slot given on its command line."
