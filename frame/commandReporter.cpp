/*
 * Each call builds a new CommandLog over the log window and error log, and a teller that calls
 * tell on this reporter, so a teller must not outlive the reporter; run and reportUncaught pass
 * both to the shared runCommand and reportCurrentFailure.
 */
#include "frame/commandReporter.h"

#include "frame/statusLine.h"

#include <wx/translation.h>

#include <exception>

CommandReporter::CommandReporter(wxTextCtrl& logWindow, LogFile& errorLog, StatusLine& statusLine)
    : logWindow(logWindow), errorLog(errorLog), statusLine(statusLine)
{
}

CommandLog CommandReporter::log() const
{
    return CommandLog(logWindow, &errorLog);
}

void CommandReporter::tell(const wxString& words) const
{
    statusLine.tell(words);
}

TellOutcome CommandReporter::teller() const
{
    return [this](const wxString& words) { tell(words); };
}

bool CommandReporter::run(const CommandFailure& failure, const std::function<void()>& command) const
{
    return runCommand(log(), teller(), failure, command);
}

void CommandReporter::reportUncaught() const
{
    // Described like a command's failure: log prefix, line end, a note that the main loop caught
    // it, and status words that ignore the exception and point to the log.
    reportCurrentFailure(log(), teller(),
                         {"Error: a command stopped on a failure it did not expect: ", "\n",
                          "caught by the main loop", [](const std::exception&) {
                              return _("A command failed unexpectedly; the log says why");
                          }});
}
