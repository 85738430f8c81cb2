#pragma once

#include "frame/runCommand.h"
#include "saves/commandLog.h"

#include <wx/string.h>

#include <functional>

class LogFile;
class StatusLine;
class wxTextCtrl;

// Where the window's commands report: their lines in the log window, every
// failure with its full reason in the error log file, and their outcome in
// plain words on the status line.
class CommandReporter
{
public:
    // The three must outlive the reporter.
    CommandReporter(wxTextCtrl& logWindow, LogFile& errorLog, StatusLine& statusLine);

    CommandLog log() const;
    // The one way a command tells its outcome beside its log lines: `words`
    // are plain and translated, and replace the previous outcome.
    void tell(const wxString& words) const;
    TellOutcome teller() const;
    // Runs `command`, the work of a bound handler; a failure it lets through
    // is reported as `failure` says. True when it ran to its end.
    bool run(const CommandFailure& failure, const std::function<void()>& command) const;
    // Reports the failure being handled now (call it inside a catch), which
    // no command caught, as a command reports its own.
    void reportUncaught() const;

private:
    wxTextCtrl& logWindow;
    LogFile& errorLog;
    StatusLine& statusLine;
};
