#pragma once

#include <optional>
#include <ostream>
#include <string>

// The name the editor is known by on the command line, in its help and in
// its version line, whatever the file name of the running binary.
constexpr const char* ProgramName = "velmorra-saves-editor";

// What the command line asks for: either the process ends at once with
// `exitStatus` (help, version, a usage error), or the editor starts and, when
// a file was named, opens it.
struct CommandLine
{
    std::optional<int> exitStatus;
    std::optional<std::string> slotPath;
};

// The exit status of a command line the editor does not understand.
constexpr int UsageErrorStatus = 2;

// Reads the process arguments (`arguments[0]` is the program and is not
// read). The help and the version go to `out`; a usage error goes to `err` as
// one line naming the fault and pointing to --help.
CommandLine parseCommandLine(int count, const char* const* arguments, std::ostream& out,
                             std::ostream& err);
