#pragma once

#include "tempFolder.h"

#include <filesystem>
#include <string>
#include <vector>

std::string fileBytes(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& bytes);

// velmorra-slot's path followed by `arguments`, and the null-ended pointer
// array over those words that execv takes (valid while `words` lives).
std::vector<std::string> slotToolWords(const std::vector<std::string>& arguments);
std::vector<char*> argumentPointers(std::vector<std::string>& words);

// How a run of velmorra-slot ended and what it wrote.
// The XDG_DATA_HOME the runs get by default.
const std::filesystem::path& scratchDataHome();

struct ProgramRun
{
    int status = -1; // the exit code; -1 when the program did not exit normally
    std::string out;
    std::string err;
    bool timedOut = false;  // killed at the end of its time limit
    long peakMemoryKiB = 0; // the largest resident set size the process reached
};

// Runs the velmorra-slot program as a process with `arguments`, `input` as its
// standard input, in the working directory `folder` (the current one when
// empty), with the environment variables `environment` ("NAME=value") added.
// XDG_DATA_HOME is a scratch folder of this test process unless `environment`
// sets it, so that backups never land in the user's preference folder.
// A run is killed after five minutes, so that a program that waits forever
// fails its test instead of hanging the suite.
ProgramRun runSlotTool(const std::vector<std::string>& arguments, const std::string& input = "",
                       const std::filesystem::path& folder = {},
                       const std::vector<std::string>& environment = {});

// The same with a pseudo-terminal as the program's standard input or its
// standard output (what it writes there is not kept), the other stream as above.
enum class TerminalStream
{
    Input,
    Output,
};
ProgramRun runSlotToolOnTerminal(TerminalStream terminal, const std::vector<std::string>& arguments,
                                 const std::string& input = "");

// The same, killed after `seconds`: for cases where waiting at all is the fault.
ProgramRun runSlotToolWithin(unsigned seconds, const std::vector<std::string>& arguments,
                             const std::string& input = "",
                             const std::filesystem::path& folder = {},
                             const std::vector<std::string>& environment = {});
