#!/usr/bin/env bash
# Runs a command (the test suite: `scripts/testSession.sh ctest ...`) in a
# session of its own, so that the window tests meet the same desktop on a
# bare machine and on a developer's desktop:
# - a virtual X display of its own (xvfb-run; -noreset, since Xvfb otherwise
#   resets each time its last client leaves, and a test that connects at
#   that moment is refused);
# - a D-Bus session bus of its own (dbus-run-session), which ends with the
#   command. Without one, GLib asks dbus-launch (when installed) to start a
#   bus for the display, which outlives the run, or the tests join the
#   desktop's bus;
# - no accessibility bridge (NO_AT_BRIDGE=1): GTK would otherwise start the
#   accessibility bus and register every test window with it, or not, as the
#   installed packages allow;
# - settings in memory (GSETTINGS_BACKEND=memory): the toolkit's defaults,
#   not the desktop's stored file-chooser and interface settings, and
#   nothing written back to them.
set -euo pipefail
export NO_AT_BRIDGE=1
export GSETTINGS_BACKEND=memory
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "$@"
