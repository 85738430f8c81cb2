#pragma once

// The program's name, as it starts every message it writes and its usage.
inline constexpr const char* ProgramName = "velmorra-slot";
