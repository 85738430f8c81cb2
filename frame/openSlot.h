#pragma once

#include "saves/fileIdentity.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class BagBonusesInterface;
class GameObjectsInterface;
class GameSlotData;
class HeaderInterface;

// What the editor has open: the record, the file it was last loaded from or
// saved to and what that file was then, the folder that keeps the backups of
// slot files, and, through the three pages that show the record, which fields
// still show it and which hold edits not applied yet.
//
// The editor changes the record only through change(): a load, applying the
// fields, a regenerated header string. That is where a history of steps
// attaches. Typing in a field changes only its page until the fields are applied.
class OpenSlot
{
public:
    // `record` is the frame's current slot; it and the pages must outlive this
    // object. The record as it is now counts as saved: nothing is modified in
    // a fresh start.
    OpenSlot(GameSlotData& record, HeaderInterface& headerPage,
             GameObjectsInterface& gameObjectsPage, BagBonusesInterface& bagBonusesPage,
             std::filesystem::path backupsFolder);

    // Runs `step`, which changes the record and what the pages show of it, then
    // tells onChanged. An exception from `step` passes on untold: the callers
    // report failures inside their steps and let through only what stops the
    // whole command.
    void change(const std::function<void(GameSlotData& record)>& step);
    // Told after every change, so that what shows the modified state follows.
    std::function<void()> onChanged;

    // The record differs from the file last loaded or saved (from the fresh
    // record before that), or a field holds an edit that is not in the record.
    bool modified() const;
    bool anyFieldEdited() const;
    // The labels of the fields whose text is not in the record, page by page.
    std::vector<std::string> editedFieldLabels() const;
    // After applying the fields: all of them show the record now, or, when the
    // apply stopped at a field, those it stored before.
    void fieldsApplied(bool whole);

    // The record is now what `path` holds: it was just loaded from or saved to it.
    void cameFrom(const std::filesystem::path& path);
    const KnownSlotFile& file() const { return openedFile; }
    // Not const: a check on disk refreshes the identity when only the metadata moved.
    KnownSlotFile& file() { return openedFile; }
    // Where the save commands keep the files they replace.
    const std::filesystem::path& backupsFolder() const { return backups; }

private:
    // The record as a file would hold it; a record the writer refuses gives a
    // text that no file equals.
    std::string recordBytes() const;

    GameSlotData& slot;
    HeaderInterface& headerPage;
    GameObjectsInterface& gameObjectsPage;
    BagBonusesInterface& bagBonusesPage;
    std::filesystem::path backups;
    KnownSlotFile openedFile;
};
