#pragma once

#include "fields/slotVersions.h"
#include "gameSave/gameSlotData.h"
#include "pages/shownTexts.h"
#include "slotFiles/fileIdentity.h"

#include <wx/cmdproc.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FieldPage;
class wxTextCtrl;

// What the open slot is at one moment: the record and, page by page, every
// field's text with what the page remembers of it.
struct SlotSnapshot
{
    GameSlotData record;
    // Each page's fields, in tab order.
    std::array<ShownTexts::State, 3> pages;
};

// What the editor has open: the record, the file it was last loaded from or
// saved to and what that file was then, the folder that keeps the backups of
// slot files, and, through the three pages that show the record, which fields
// still show it and which hold edits not applied yet.
//
// The editor changes the record only through change(): a load, applying the
// fields, a regenerated header string. Each change, and each run of typing
// in one field, is a step of the history, which puts back what the record
// and the fields were before (undo) or after (redo) it.
class OpenSlot
{
public:
    // `record` is the frame's current slot; it and the pages must outlive this
    // object. The record as it is now counts as saved: nothing is modified in
    // a fresh start.
    OpenSlot(GameSlotData& record, const std::array<FieldPage*, 3>& pages,
             std::filesystem::path backupsFolder);

    // Runs `step`, which changes the record and what the pages show of it, then
    // tells onChanged. An exception from `step` passes on untold: the callers
    // report failures inside their steps and let through only what stops the
    // whole command.
    // A change that differs from what was there is a step named `name`;
    // typing not yet a step becomes one first.
    void change(const std::string& name, const std::function<void(GameSlotData& record)>& step);
    // Told after every change, step, undo and redo, so that what shows the
    // modified state and the history follows.
    std::function<void()> onChanged;

    // The history: each step, and the typing not yet a step, can be undone;
    // an undo ends the typing first. Both do nothing when there is nothing
    // to undo or redo.
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    // The names of the step an undo or a redo would take back or do again.
    std::string undoName() const;
    std::string redoName() const;
    // What is shown now is where the history starts: a slot loaded from another file.
    void startHistory();
    // A field's text changed. Typing in one field is one step, which the
    // typing of another field, endTyping or any other step ends. Ignored
    // while a step or an undo fills the fields.
    void fieldTyped(const wxTextCtrl* field);
    // Makes the typing since the last step a step (after a pause, when a
    // field loses the focus, before a command).
    void endTyping();
    bool typing() const { return typingField != nullptr; }

    SlotSnapshot snapshot() const;
    // Shows `state` again: the record, the fields and their marks.
    void putBack(const std::shared_ptr<const SlotSnapshot>& state);

    // The history's memory: the bytes its snapshots hold, the bound it keeps
    // them under by dropping the oldest steps, and how many steps it holds.
    std::size_t historyBytes() const;
    static std::size_t historyByteBound();
    std::size_t historySteps() const;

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
    // The same after a load, with the identity of the bytes that were read.
    void cameFrom(const std::filesystem::path& path, const FileIdentity& read);
    const KnownSlotFile& file() const { return openedFile; }
    // Not const: a check on disk refreshes the identity when only the metadata moved.
    KnownSlotFile& file() { return openedFile; }
    // Where the save commands keep the files they replace.
    const std::filesystem::path& backupsFolder() const { return backups; }

    // The record as last applied.
    const GameSlotData& record() const { return slot; }
    // The version the pages show now: the record with every field that reads
    // put into it, the others kept as their text (versionAsShown).
    SlotVersion asShown() const;
    // The pages' labels, row by row.
    FieldLabels labels() const;
    // The field of `page` at `row` shows `text` as the record's value: not an
    // edit. A row the page lacks is left alone.
    void showField(SlotPage page, std::size_t row, const std::string& text);

private:
    // Stores a step from `current` to `after`, unless nothing differs.
    void record(const std::string& name, const SlotSnapshot& after);
    // Drops the oldest steps while the history holds more than its byte bound.
    void keepHistoryBound();
    // The label of the field, or of the first of several, whose text differs
    // between `before` and `after`; "Typing" when none has one.
    std::string typedName(const SlotSnapshot& before, const SlotSnapshot& after) const;

    // The record as a file would hold it; a record the writer refuses gives a
    // text that no file equals.
    std::string recordBytes() const;

    GameSlotData& slot;
    // The pages that show the record, in tab order.
    std::array<FieldPage*, 3> pages;
    std::filesystem::path backups;
    KnownSlotFile openedFile;
    wxCommandProcessor history;
    // What the history last left shown: after the last step, undo or redo;
    // shared with the steps that begin or end there.
    std::shared_ptr<const SlotSnapshot> current;
    // The field typed in since the last step, if any.
    const wxTextCtrl* typingField = nullptr;
    // Set while a step or an undo fills the fields, whose text events are not typing.
    bool filling = false;
};
