/*
 * Runs commands through runCommand and checks the three places a result can reach: a read-only
 * multiline text control wrapped in a CommandLog, an open error log file, and a callback that
 * receives words for the user. A command that ends normally makes runCommand return true and
 * touches none of them. A thrown exception makes it return false, writes the failure's prefix,
 * reason and suffix to the text control, and appends an entry tagged with the slot name to the
 * error log. The callback hears the outcome's words only when the failure has an outcome set.
 */
#include "fileBytes.h"
#include "frame/runCommand.h"
#include "support/logFile.h"
#include "support/wideNarrow.h"
#include "tempFolder.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace
{
TEST(RunCommand, ReportsWhatTheCommandLetsThroughOnceEverywhere)
{
    TempFolder folder("runCommandTest");
    LogFile errorLog;
    ASSERT_TRUE(errorLog.open(folder.file("errors.log")));
    auto* const window = new wxFrame(nullptr, wxID_ANY, "runCommand");
    auto* const log = new wxTextCtrl(window, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                     wxTE_MULTILINE | wxTE_READONLY);
    struct Case
    {
        const char* what;
        std::function<void()> command;
        // Whether failure.outcome is set before the run; the last case leaves it unset to show
        // that the callback then stays silent.
        bool withOutcome;
        bool ran;
        // The log window's text after the command; the error log's entry, when any.
        std::string line;
        std::string entry;
        // nullopt means the callback must never be called.
        std::optional<std::string> told;
    };
    // The int throw shows the fallback reason that any throw not derived from std::exception gets,
    // in all three places.
    const Case cases[] = {
        {"runs to its end", [] {}, true, true, "", "", std::nullopt},
        {"a std::exception", [] { throw std::runtime_error("disk full"); }, true, false,
         "Error: couldn't do it: disk full .\n", "Error: couldn't do it: disk full [slot.save]",
         "Not done: disk full"},
        {"something that is no std::exception", [] { throw 7; }, true, false,
         "Error: couldn't do it: an unknown failure (no reason was given) .\n",
         "Error: couldn't do it: an unknown failure (no reason was given) [slot.save]",
         "Not done: an unknown failure (no reason was given)"},
        {"no outcome to tell", [] { throw std::logic_error("bad id"); }, false, false,
         "Error: couldn't do it: bad id .\n", "Error: couldn't do it: bad id [slot.save]",
         std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        log->Clear();
        // The error log is only appended to, so the bytes already present are skipped by their
        // count and only the new tail is checked.
        const std::string before = readBytes(errorLog.path());
        std::optional<std::string> told;
        CommandFailure failure{"Error: couldn't do it: ", " .\n", "slot.save", nullptr};
        if (c.withOutcome)
        {
            failure.outcome = [](const std::exception& error)
            { return "Not done: " + toWide(error.what()); };
        }
        const bool ran = runCommand(
            CommandLog(*log, &errorLog), [&](const wxString& words) { told = toNarrow(words); },
            failure, c.command);
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(toNarrow(log->GetValue()), c.line);
        const std::string added = readBytes(errorLog.path()).substr(before.size());
        if (c.entry.empty())
        {
            EXPECT_EQ(added, "");
        }
        else
        {
            // Only containment is checked, so whatever else the log writes around the entry cannot
            // fail the case.
            EXPECT_NE(added.find(c.entry), std::string::npos) << added;
        }
        EXPECT_EQ(told, c.told);
    }
    // Destroy lets wxWidgets tear down the frame together with its child text control.
    window->Destroy();
}
} // namespace
