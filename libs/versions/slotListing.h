#pragma once

#include "fields/slotVersions.h"
#include "slotFiles/slotBackups.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

// The slot files of some folders, one row each, with what tells them apart
// at a glance: their header strings and the game values the row table marks
// as listed, when they were last written and how many versions their
// history keeps. A file that does not read as a slot has a row too, with the
// reason. Plain C++: no toolkit; velmorra-slot list prints the rows.

// A listed game value: its member's key, the page's label (the key without
// one) and the value as the page shows it.
struct ListedValue
{
    std::string key;
    std::string label;
    std::string value;
};

struct ListedSlot
{
    std::filesystem::path path;
    // The file's last modification, and the same in local time
    // (localTimeText); 0 and empty when it could not be looked at.
    std::time_t modified = 0;
    std::string localTime;
    std::uintmax_t bytes = 0;
    bool readsAsSlot = false;
    // Why it does not read as a slot, without the path.
    std::string problem;
    std::string campaignInfos;
    std::string scoreAndCoinsInfos;
    // In the row table's order; empty for a file that does not read.
    std::vector<ListedValue> values;
    // The versions its history keeps (its backups).
    std::size_t versions = 0;
    // Why the backups could not be counted; empty when they were.
    std::string versionsProblem;
};

// The files named "*.save" directly in `folder` (a link to a file counts),
// sorted by name. Throws FileError (Missing, CannotRead) when the folder is
// not there or cannot be listed.
std::vector<std::filesystem::path> slotFilesIn(const std::filesystem::path& folder);

// The row of the slot file `file`; its backups are counted in `backups`, its
// values named by `labels`. Throws nothing for the file: what goes wrong is
// the row's problem.
ListedSlot listSlot(const std::filesystem::path& file, const SlotBackups& backups,
                    const FieldLabels& labels);
