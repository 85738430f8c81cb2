#pragma once

#include "testSupport.h"

#include <string>

// A log window, a scratch folder and a record whose values all differ from a
// new game's.
class SaveTest : public LogWindowTest
{
protected:
    void SetUp() override
    {
        LogWindowTest::SetUp();
        changeEveryValue(slot);
    }

    static std::string savedLine(const std::string& path)
    {
        return "Slot saves with success in '" + path + "' file.\n";
    }
    static std::string unopenableLine(const std::string& path)
    {
        return "Error: couldn't open this file to save game data: '" + path + "' \n";
    }
    // The fixed line, then the reason on a line of its own.
    static std::string unopenableLines(const std::string& path, const std::string& reason)
    {
        return unopenableLine(path) + "Reason: " + reason + "\n";
    }

    TempFolder folder;
    GameSlotData slot;
};
