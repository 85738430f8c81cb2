#pragma once

#include "fileTestSupport.h"

#include <gtest/gtest.h>
#include <string>

class wxFrame;
class wxTextCtrl;

// A frame holding the multi-line log window that the save functions write to.
class LogWindowTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The log window's whole text, as UTF-8.
    std::string logText() const;
    void clearLog();

    wxFrame* frame = nullptr;
    wxTextCtrl* log = nullptr;
};
