#pragma once

#include "support/logFile.h"
#include "support/textsBlocks.h"
#include "tempFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class wxFrame;
class wxNotebook;
class wxTextCtrl;

// A shown frame holding an empty notebook for the pages under test; the frame
// and everything on it is destroyed after each test.
class PageFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Texts loaded from a temporary file holding `lines`, one per line.
    const TextsBlocks& makeTexts(const std::vector<std::string>& lines);
    // "label 0", "label 1", ...
    const TextsBlocks& makeTexts(std::size_t count);

    wxFrame* frame = nullptr;
    wxNotebook* notebook = nullptr;

private:
    LogFile unusedLog;
    std::vector<std::unique_ptr<TextsBlocks>> texts;
    TempFolder folder{"pagesTest"};
};

// The field's text as a narrow string.
std::string textOf(const wxTextCtrl* textCtrl);
// Replaces the field's text by `text` as a user would leave it.
void typeInto(wxTextCtrl* textCtrl, const std::string& text);

// Runs `run` and expects it to throw `Error` with exactly `message`.
template <typename Error>
void expectError(const std::function<void()>& run, const std::string& message)
{
    try
    {
        run();
        ADD_FAILURE() << "nothing thrown, expected: " << message;
    }
    catch (const Error& error)
    {
        EXPECT_EQ(error.what(), message);
    }
}
