#!/usr/bin/env bash
# Builds what scripts/run.sh builds (scripts/build.sh --run: the editor and
# velmorra-slot) in a new, empty folder, build-runpath/, with the packages of
# install-deps.sh's checks group that CMake could find (GoogleTest, GoogleMock,
# Google Benchmark) hidden from it. A change that makes running the editor
# need one of them fails here, where the full test command, which installs
# everything, would not notice.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build_dir="${RUN_PATH_BUILD_DIR:-$root/build-runpath}"

rm -rf "$build_dir"
BUILD_DIR="$build_dir" "$root/scripts/build.sh" --run --no-warn-unused-cli \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_GMock=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON

# Nothing may reach the test libraries by another way (pkg-config, a path
# written into a target): the run targets' compile and link lines must not
# name them.
if grep -rlE 'gtest|gmock|benchmark' --include=flags.make --include=link.txt "$build_dir"; then
    echo "runPath: the run targets' compile or link lines above name a test library." >&2
    exit 1
fi
for program in app/savesEditor slotTool/velmorra-slot; do
    if [ ! -x "$build_dir/$program" ]; then
        echo "runPath: $build_dir/$program was not built." >&2
        exit 1
    fi
done
"$build_dir/slotTool/velmorra-slot" --version
echo "Run path passed: the editor and velmorra-slot build without the test libraries."
