/*
 * Reports command failures to the log window and, when one is attached, to the error log file. The
 * window receives the text piece by piece. The file receives one joined entry: either the
 * exception's reason with its optional context, or the window line with its ending stripped,
 * followed by the given reason.
 */
#include "saves/commandLog.h"

#include "support/fileBlocks.h"
#include "support/logFile.h"
#include "support/wideNarrow.h"

#include <wx/textctrl.h>

namespace
{
// The window's endings (" .\n", " \n") mean nothing in a one-line entry.
std::string withoutEnding(std::string text)
{
    // For example, "The file 'a.sav' doesn't exist.\n" becomes "The file 'a.sav' doesn't exist".
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '.'))
    {
        text.pop_back();
    }
    return text;
}

void append(wxTextCtrl& window, const LogText& text)
{
    for (const std::string& piece : text.pieces)
    {
        // Each piece is converted separately, so a piece that cannot be converted drops out on its
        // own.
        window << toWide(piece);
    }
}

void record(const CommandLog& log, const std::string& entry)
{
    if (log.errorLog != nullptr)
    {
        log.errorLog->write(entry);
    }
}
} // namespace

std::string LogText::joined() const
{
    std::string text;
    for (const std::string& piece : pieces)
    {
        text += piece;
    }
    return text;
}

void reportFailure(const CommandLog& log, const LogText& prefix, const std::exception& error,
                   const std::string& ending, const std::string& context)
{
    append(log.window, prefix);
    const std::string reason = exceptionText(error);
    log.window << toWide(reason) << toWide(ending);
    // The file entry leaves out `ending` and adds the context in brackets: for example,
    // "...because: bad size [a.sav]".
    std::string entry = prefix.joined() + reason;
    if (!context.empty())
    {
        entry += " [" + context + "]";
    }
    record(log, entry);
}

void reportFailure(const CommandLog& log, const LogText& line, const std::string& reason)
{
    append(log.window, line);
    // For example, the file entry reads "The file 'a.sav' doesn't exist: loading found no file
    // there".
    record(log, withoutEnding(line.joined()) + ": " + reason);
}
