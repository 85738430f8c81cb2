#pragma once

#include <exception>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class LogFile;
class wxTextCtrl;

// Where a command reports: the log window, in the fixed words the user
// knows, and the error log file, which keeps every failure with its full
// reason, the file concerned and the time, for a bug report. Built from the
// log window alone (a command tried on its own), failures reach the window
// only.
class CommandLog
{
public:
    // Implicit on purpose: a log window is a command log without a file.
    CommandLog(wxTextCtrl& window,
               LogFile* errorLog = nullptr) // NOLINT(google-explicit-constructor)
        : window(window), errorLog(errorLog)
    {
    }

    wxTextCtrl& window;
    LogFile* errorLog;
};

// Text for the log window, in pieces that are converted to the toolkit's
// strings one by one, as the window always received them: a piece the current
// character set cannot convert (a path with foreign bytes) drops out alone
// instead of blanking the whole line.
class LogText
{
public:
    LogText(const char* piece) : pieces{piece} {}            // NOLINT(google-explicit-constructor)
    LogText(std::string piece) : pieces{std::move(piece)} {} // NOLINT(google-explicit-constructor)
    LogText(std::initializer_list<std::string> list) : pieces(list) {}

    std::string joined() const;

    std::vector<std::string> pieces;
};

// The one way a command reports a caught failure: appends `prefix`, the
// error's text and `ending` to the log window, and records the same reason in
// the error log, followed by `context` (the file concerned) when given.
void reportFailure(const CommandLog& log, const LogText& prefix, const std::exception& error,
                   const std::string& ending, const std::string& context = std::string());

// A failure whose window line is fixed and does not carry the reason (a file
// that cannot be opened, a missing preference folder): appends `line` to the
// log window and records it in the error log with `reason`.
void reportFailure(const CommandLog& log, const LogText& line, const std::string& reason);
