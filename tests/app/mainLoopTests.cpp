// The editor's own application object, started as the program starts it:
// what an event handler lets through reaches its main-loop backstop.
#include "app/myApp.h"
#include "fileBytes.h"
#include "frame/menuBar.h"
#include "frame/myFrame.h"
#include "frame/statusLine.h"
#include "support/logFile.h"
#include "support/wideNarrow.h"
#include "tempFolder.h"

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace
{
// A menu command that only the tests bind.
constexpr int ThrowingCommandId = 900;

MyFrame* mainFrame()
{
    return dynamic_cast<MyFrame*>(wxTheApp->GetTopWindow());
}

std::string logText(const MyFrame& frame)
{
    return toNarrow(frame.logWindow->GetValue());
}

TEST(MainLoopBackstop, AFailureNoHandlerCaughtIsReportedAndTheEditorGoesOn)
{
    MyFrame* const frame = mainFrame();
    ASSERT_NE(frame, nullptr);
    const std::string prefix = "Error: a command stopped on a failure it did not expect: ";
    struct Case
    {
        const char* what;
        std::function<void()> fail;
        std::string reason;
    };
    const Case cases[] = {
        {"a std::exception", [] { throw std::runtime_error("the test's handler threw"); },
         "the test's handler threw"},
        {"something else", [] { throw 42; }, "an unknown failure (no reason was given)"},
    };
    std::function<void()> fail;
    frame->Bind(
        wxEVT_MENU, [&fail](wxCommandEvent&) { fail(); }, ThrowingCommandId);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fail = c.fail;
        const std::size_t mark = logText(*frame).size();
        const unsigned told = frame->statusLine->told;
        wxCommandEvent event(wxEVT_MENU, ThrowingCommandId);
        event.SetEventObject(frame);
        // As the window system's menu choice arrives: the toolkit catches what
        // the handler lets through and hands it to the application.
        frame->HandleWindowEvent(event);
        EXPECT_EQ(logText(*frame).substr(mark), prefix + c.reason + "\n");
        EXPECT_EQ(frame->statusLine->told, told + 1);
        EXPECT_EQ(toNarrow(frame->statusLine->GetLabel()),
                  "A command failed unexpectedly; the log says why");
        const std::string errors = readBytes(frame->commands.reporter().log().errorLog->path());
        EXPECT_NE(errors.find(prefix + c.reason + " [caught by the main loop]"), std::string::npos)
            << errors;
    }
    // The window goes on: the next command runs and reports as always.
    const std::size_t mark = logText(*frame).size();
    wxCommandEvent check(wxEVT_MENU, CheckCurrentSaveId);
    check.SetEventObject(frame);
    frame->HandleWindowEvent(check);
    EXPECT_EQ(logText(*frame).substr(mark),
              "Checking current data in wxTextCtrl done with success !\n");
}
} // namespace

int main(int argc, char** argv)
{
    adoptEnvironmentCharacterSet();
    testing::InitGoogleTest(&argc, argv);
    // The editor's start-up reads the repository's data and keeps its
    // preference folder (with the error log) in a folder of the test's own.
    const TempFolder home("mainLoopTest");
    setenv("XDG_DATA_HOME", (home.path() / "xdg").c_str(), 1);
    std::filesystem::current_path(SOURCE_DIR);
    wxApp::SetInstance(new MyApp());
    std::ostringstream startupOutput;
    std::streambuf* const previous = std::cout.rdbuf(startupOutput.rdbuf());
    const bool started = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    std::cout.rdbuf(previous);
    if (!started)
    {
        std::fprintf(stderr, "cannot start the editor (is DISPLAY set?): %s\n",
                     startupOutput.str().c_str());
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
