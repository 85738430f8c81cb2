#pragma once

#include <optional>
#include <string>

// Connects to the display the toolkit will draw on (`programPath` is the
// process's first argument, which names the program for the windowing system), as the toolkit's own
// start would, and leaves the connection open for it (the toolkit takes the
// display already opened as its default one instead of connecting again).
// Returns nothing on success, otherwise one line saying that the display
// cannot be opened and which one (DISPLAY's value, quoted, or that DISPLAY
// is not set; WAYLAND_DISPLAY's too when it is set).
//
// Without a display the toolkit's start fails, and its failure report itself
// needs a display: GTK then writes criticals and kills the process. Asking
// first lets the editor say so in one line and end with status 1 before
// anything starts. On ports other than GTK this answers success and leaves
// the decision to the toolkit.
std::optional<std::string> openToolkitDisplay(const char* programPath);
