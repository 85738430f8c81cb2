#include "frameFixture.h"

#include "eventLoopWait.h"
#include "support/wideNarrow.h"

#include <algorithm>
#include <wx/app.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

void FrameTest::SetUp()
{
    tempRoot = temp.path();
    setenv("XDG_DATA_HOME", (tempRoot / "xdg").c_str(), 1);
    previousDirectory = fs::current_path();
    fs::current_path(SOURCE_DIR);

    // The start-up reports on the standard output; keep the test output clean.
    std::ostringstream startupOutput;
    std::streambuf* const previous = std::cout.rdbuf(startupOutput.rdbuf());
    startData = std::make_unique<AppStartData>();
    std::cout.rdbuf(previous);
    ASSERT_TRUE(*startData) << startupOutput.str();

    frame = new MyFrame(*startData);
    frame->Show(true);
    // The hidden pages make their fields once the event loop runs, as after
    // the editor's start.
    ASSERT_TRUE(waitFor([this] { return pagesBuilt(); }));
    fs::create_directories(savesFolder());
}

void FrameTest::TearDown()
{
    if (frame)
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    startData.reset();
    if (!previousDirectory.empty())
    {
        fs::current_path(previousDirectory);
    }
    unsetenv("XDG_DATA_HOME");
}

void FrameTest::choose(int menuId)
{
    wxCommandEvent event(wxEVT_MENU, menuId);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
}

std::size_t FrameTest::logMark() const
{
    return toNarrow(frame->logWindow->GetValue()).size();
}

std::string FrameTest::logSince(std::size_t mark) const
{
    return toNarrow(frame->logWindow->GetValue()).substr(mark);
}

bool FrameTest::pagesBuilt() const
{
    const auto pages = frame->pages();
    return std::all_of(pages.begin(), pages.end(),
                       [](const FieldPage* page) { return page->built(); });
}

bool FrameTest::waitFor(const std::function<bool()>& done)
{
    // Only a bound on a condition that never comes: a loaded machine (a full
    // suite on two cores beside other builds) may take seconds to deliver a
    // folder's change events.
    return runEventLoopUntil(done, std::chrono::seconds(30));
}

std::string FrameTest::text(wxTextCtrl* field)
{
    return toNarrow(field->GetValue());
}

void FrameTest::type(wxTextCtrl* field, const std::string& text)
{
    field->ChangeValue(toWide(text));
}

fs::path FrameTest::savesFolder() const
{
    return tempRoot / "xdg" / CompanyName / GameName / "gameSaves";
}

fs::path FrameTest::copySample(const std::string& name) const
{
    fs::path target = savesFolder() / name;
    fs::copy_file(fs::path(SOURCE_DIR) / "data" / "samples" / name, target,
                  fs::copy_options::overwrite_existing);
    return target;
}
