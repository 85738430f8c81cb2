#pragma once

#include <chrono>
#include <functional>

// Runs the toolkit's event loop until `done` holds or `longest` has passed,
// and tells whether `done` holds: the one poll loop of the window tests. A
// test waits for a condition this way, never for a fixed time; the bound only
// keeps a failing test from hanging.
bool runEventLoopUntil(const std::function<bool()>& done,
                       std::chrono::milliseconds longest = std::chrono::seconds(5));
