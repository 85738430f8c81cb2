#pragma once

#include "app/appStartData.h"
#include "frame/myFrame.h"
#include "tempFolder.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// A real main window on the display, built from the real start-up data: the
// texts come from the repository's data folder and the preference folder
// lies in a temporary folder of the test's own.
class FrameTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Sends a menu command through the frame's event handler, as the menu does.
    void choose(int menuId);
    // Everything the log window received since `mark` (a length of its text).
    std::string logSince(std::size_t mark) const;
    std::size_t logMark() const;

    // Every page has made its fields (see FieldPage::ensureBuilt).
    bool pagesBuilt() const;
    // Runs the event loop until `done` holds; false after five seconds.
    static bool waitFor(const std::function<bool()>& done);

    static std::string text(wxTextCtrl* field);
    static void type(wxTextCtrl* field, const std::string& text);

    std::filesystem::path savesFolder() const;
    // Copies one of the sample saves into the saves folder and returns its path.
    std::filesystem::path copySample(const std::string& name) const;

    TempFolder temp{"framesTest"};
    std::filesystem::path tempRoot;
    std::unique_ptr<AppStartData> startData;
    MyFrame* frame = nullptr;

private:
    std::filesystem::path previousDirectory;
};
