#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs the whole test suite, window tests included, on a
# virtual display with a session bus of its own (scripts/testSession.sh). Any
# report of either sanitizer, or any leak not listed in
# tests/sanitizers/lsan.supp, fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build_dir="${ASAN_BUILD_DIR:-$root/build-asan}"
jobs="${JOBS:-2}"

cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSAVES_EDITOR_SANITIZE=ON -DSAVES_EDITOR_BUILD_TESTS=ON >/dev/null
cmake --build "$build_dir" -j"$jobs"

# halt_on_error makes the first report end the test binary with a failure;
# leak checking stays on and only the toolkit's own leaks are excused. The
# system libraries have no frame pointers: fast_unwind_on_malloc=0 records
# allocation stacks through them, which the suppressions need to match; the
# first twelve frames reach the toolkit functions named there, and recording
# no deeper keeps the slow unwinding affordable.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=12:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:print_stacktrace=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"

cd "$build_dir"
# A session of its own (display, bus, settings; see testSession.sh): the
# leaks excused above are the same on a bare machine and on a desktop.
"$root/scripts/testSession.sh" ctest --output-on-failure -j"$jobs"
echo "Sanitizer suite passed."
