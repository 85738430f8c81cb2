#!/usr/bin/env bash
# Installs the Debian 12 packages of the named groups (default: build), and
# does nothing when they are all there already:
#   build       what building and running the editor (and velmorra-slot) needs,
#               the translation tools and the toolkit's own translations included
#   screenshot  what scripts/run.sh needs to photograph the editor on a
#               machine without a display
#   checks      what the test suite and the extra checks need (test
#               libraries, virtual display, sanitizer and fuzzing runtime,
#               lint and manual-page, packaging and desktop-integration
#               tools, the locale generator of the translation tests, the
#               compiler cache of .ci/run)
# Toolchain packages are named by their distribution meta-packages (clang,
# libclang-rt-dev, clang-format, clang-tidy), never by a version.
set -euo pipefail

build_packages=(
    build-essential cmake pkg-config
    libwxgtk3.2-dev libgtk-3-dev libcli11-dev nlohmann-json3-dev zlib1g-dev
    gettext wx3.2-i18n
)
screenshot_packages=(
    xvfb xauth xdotool x11-utils imagemagick
)
check_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool x11-utils xclip imagemagick dbus-bin dbus-daemon
    openbox at-spi2-core python3-pyatspi
    clang libclang-rt-dev ccache
    clang-format clang-tidy cmake-format groff-base
    dpkg-dev debhelper equivs file lintian devscripts
    desktop-file-utils appstream
    shared-mime-info libglib2.0-bin xdg-utils libfile-mimeinfo-perl
    gettext locales strace
)

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(build)
packages=()
for group in "${groups[@]}"; do
    case "$group" in
    build) packages+=("${build_packages[@]}") ;;
    screenshot) packages+=("${screenshot_packages[@]}") ;;
    checks) packages+=("${check_packages[@]}") ;;
    *)
        echo "install-deps.sh: unknown group '$group' (build, screenshot, checks)" >&2
        exit 2
        ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
