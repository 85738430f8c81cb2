#!/usr/bin/env bash
# Builds the Debian package (Release, no tests) in build-package/, validates
# its desktop entry and AppStream metainfo, checks its dependencies, unpacks it
# into a temporary root and starts the unpacked editor through its launcher on
# a virtual display, from a working directory that holds no data. The editor
# must open its window with all three page texts blocks loaded.
set -euo pipefail

package_name=velmorra-saves-editor
app_id=com.quillstead.VelmorraSavesEditor
window_title='Saves editor'
expected_output='Pref path opened with success !'

fail()
{
    echo "package check: $*" >&2
    exit 1
}

# Runs on the virtual display, in the empty working directory: starts the
# launcher, waits for the window, checks what start-up reported, ends it.
start_installed()
{
    local launcher="$1" output="$2" error_log="$3"
    "$launcher" >"$output" 2>"$output.stderr" &
    local pid=$!
    trap 'kill "$pid" 2>/dev/null || true' EXIT

    local window=""
    for _ in $(seq 1 300); do
        window="$(xdotool search --onlyvisible --name "^${window_title}\$" 2>/dev/null | head -n1 || true)"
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

root="$(cd "$(dirname "$0")/../.." && pwd)"
build_dir="$root/build-package"

echo "-- Building the package in $build_dir"
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DSAVES_EDITOR_BUILD_TESTS=OFF \
    -DSAVES_EDITOR_SANITIZE=OFF -DSAVES_EDITOR_FUZZ=OFF -DSAVES_EDITOR_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j2 --target savesEditor
rm -f "$build_dir"/"$package_name"_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
debs=("$build_dir"/"$package_name"_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no $package_name package in $build_dir"
deb="${debs[0]}"
echo "-- Built $(basename "$deb")"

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

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
package_root="$work/root"
empty_dir="$work/elsewhere"
data_home="$work/data-home"
mkdir -p "$package_root" "$empty_dir" "$data_home"
dpkg-deb -x "$deb" "$package_root"

echo "-- Validating the desktop entry and the AppStream metainfo"
desktop_file="$package_root/usr/share/applications/$app_id.desktop"
metainfo_file="$package_root/usr/share/metainfo/$app_id.metainfo.xml"
icon_file="$package_root/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
for file in "$desktop_file" "$metainfo_file" "$icon_file"; do
    [ -f "$file" ] || fail "the package lacks ${file#"$package_root"}"
done
desktop-file-validate "$desktop_file"
appstreamcli validate --no-net "$metainfo_file"
grep -qx "Exec=$package_name" "$desktop_file" || fail "the desktop entry does not run the launcher"
launcher="$package_root/usr/bin/$package_name"
[ -x "$launcher" ] || fail "the package lacks the launcher /usr/bin/$package_name"
file --brief "$package_root/usr/libexec/$package_name/savesEditor" | grep -q '^ELF' ||
    fail "the packaged editor is not an executable"

echo "-- Starting the unpacked editor from $empty_dir"
(
    cd "$empty_dir"
    # -noreset: Xvfb otherwise resets whenever its last client leaves, and
    # refuses the editor if xdotool's poll has just disconnected.
    XDG_DATA_HOME="$data_home" xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" \
        "$root/scripts/checks/package.sh" --start-installed "$launcher" "$work/output.txt" \
        "$data_home/Quillstead/Velmorra/savesEditorErrorLog.txt"
)
[ -z "$(ls -A "$empty_dir")" ] || fail "the editor wrote into its working directory $empty_dir"
echo "Package check passed: $(basename "$deb") opens its window with all texts loaded."
