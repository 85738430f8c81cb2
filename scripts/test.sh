#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite on a
# virtual X display, then the extra checks in scripts/checks/ (the run path
# without the test packages, sanitizer build, fuzzing, packaging, manual
# pages, formatting and static analysis).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" build checks
"$root/scripts/build.sh"
cd "$root"
echo "== Test suite"
# On a virtual display, with a session bus and settings of its own (see
# testSession.sh), so that a desktop's bus and settings change nothing.
"$root/scripts/testSession.sh" ctest --test-dir "$root/build" --output-on-failure -j2

for check in runPath sanitizers fuzz package lint; do
    script="$root/scripts/checks/$check.sh"
    if [ -x "$script" ]; then
        echo "== Check: $check"
        "$script"
    fi
done
echo "All tests and checks passed."
