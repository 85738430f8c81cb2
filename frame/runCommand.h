#pragma once

#include "saves/commandLog.h"

#include <wx/string.h>

#include <exception>
#include <functional>
#include <string>

// How a command reports a failure that stops it: the log window's fixed
// words before the reason and after it, where it happened for the error log,
// and the outcome for the status line.
struct CommandFailure
{
    LogText prefix;
    std::string ending;
    // Recorded in the error log beside the reason (the file concerned); may be empty.
    std::string context;
    // The status line's words for `error`; nothing is told when this is empty.
    std::function<wxString(const std::exception& error)> outcome;
};

// How a command tells its outcome on the status line.
using TellOutcome = std::function<void(const wxString& words)>;

// Runs `command`, the work of a bound handler. A failure it lets through is
// reported as `failure` says: through reportFailure to `log`, then its
// outcome through `tell`. Something thrown that is no std::exception is
// reported the same way, as an unknown failure. True when `command` ran to
// its end.
bool runCommand(const CommandLog& log, const TellOutcome& tell, const CommandFailure& failure,
                const std::function<void()>& command);

// Reports the failure being handled now (call it inside a catch) as
// runCommand does.
void reportCurrentFailure(const CommandLog& log, const TellOutcome& tell,
                          const CommandFailure& failure);
