#pragma once

#include "fields/slotVersions.h"
#include "gameSave/gameSlotData.h"
#include "pages/shownTexts.h"
#include "slotFiles/fileIdentity.h"

#include <wx/cmdproc.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CommandLog;
struct CommandFailure;
class FieldPage;
class GameObjectsInterface;
class HeaderInterface;
class TextsBlocks;
class wxTextCtrl;
struct RangeWarning;

// What the open slot is at one moment: the record and, page by page, every
// field's text with what the page remembers of it.
struct SlotSnapshot
{
    GameSlotData record;
    // Each page's fields, in tab order.
    std::array<ShownTexts::State, 3> pages;
};

// Whether two records hold the same values, field by field in file order (the
// real number by its bits, as a file holds it): what a file written from each
// would tell apart, without writing either.
bool sameRecord(const GameSlotData& one, const GameSlotData& other);

// What the open slot tells its listeners after each command, once.
struct SlotChange
{
    enum class Kind
    {
        // Nothing of the slot moved: a command that stopped, or a check.
        Nothing,
        // A step of the history: a command, or a run of typing that ended.
        Step,
        // A field's text changed (typing not yet a step).
        Typing,
        // An undo or a redo.
        History,
        // Another file is open: loaded, or the slot saved to a file.
        File,
    };
    Kind kind = Kind::Nothing;
    // The outcome in plain, translated words for the status line; empty when
    // the command says nothing there.
    wxString outcome;
};

// The open slot, the editor's document: the record, the file it was last
// loaded from or saved to and what that file was then, the folder that keeps
// the backups of slot files, the history, and, through the three pages that
// show the record, which fields still show it and which hold edits not
// applied yet. It loads, saves, reloads and restores, checks and applies the
// fields, and tells its listeners once after each of these.
//
// The editor changes the record only through change(): applying the fields,
// a preset, a regenerated header string, a reload, a restore. Each change,
// and each run of typing in one field, is a step of the history, which puts
// back what the record and the fields were before (undo) or after (redo) it.
// A load is no step: the history of another slot starts with it.
class OpenSlot
{
public:
    // `record` is the frame's current slot; it and the pages must outlive this
    // object. The record as it is now counts as saved: nothing is modified in
    // a fresh start.
    OpenSlot(GameSlotData& record, const std::array<FieldPage*, 3>& pages,
             std::filesystem::path backupsFolder);

    // The listeners, told once after every command of the slot, in the order
    // they listen; a view (the title, the Edit menu, the status line, the
    // compare window) listens and redraws. forget() with what listen() gave
    // ends the listening; a view that goes first must.
    using Listener = std::function<void(const SlotChange&)>;
    int listen(Listener listener);
    void forget(int listening);
    // Tells every listener `change`, unless a command that holds the telling
    // runs: its own telling then says it once. A listener that fails does not
    // undo the command, which is done, nor keep the others from being told:
    // its failure goes to the report given here, called inside the catch
    // (standard error until one is given).
    void tell(const SlotChange& change) const;
    void reportListenerFailuresWith(std::function<void()> reportCurrentFailure);

    // Holds the listeners' telling while a command runs its parts (a save
    // applies the fields, then writes), each of which would tell; what they
    // would have told is told once when the outermost holding ends, unless an
    // exception ends it.
    class Holding
    {
    public:
        explicit Holding(OpenSlot& slot);
        ~Holding();
        Holding(const Holding&) = delete;
        Holding& operator=(const Holding&) = delete;

    private:
        OpenSlot& slot;
        int exceptions;
    };

    // Runs `step`, which changes the record and what the pages show of it, then
    // tells the listeners. An exception from `step` passes on untold: the callers
    // report failures inside their steps and let through only what stops the
    // whole command.
    // A change that differs from what was there is a step named `name`;
    // typing not yet a step becomes one first.
    void change(const std::string& name, const std::function<void(GameSlotData& record)>& step);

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
    // Ends a run of typing in one field this long after its last change.
    static constexpr int TypingPauseMs = 1500;
    // The fields' runs of typing end after a pause and when a field loses the
    // focus; the frame sends their text events to fieldTyped.
    void followTyping();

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
    // The open file lies in the backups folder: it is read-only, and a save
    // offers to restore it into its slot instead.
    bool fileIsBackup() const;
    // The slot the open file is, or the slot of an open backup (empty when
    // that is unknown, or no file is open).
    std::filesystem::path slotOfFile() const;

    // Loading, saving, reloading and restoring (openSlotFiles.cpp). Each
    // reports in `log` and tells the listeners once.
    //
    // Loads the slot file at `path`: another slot, whose history starts here.
    // A load that fails keeps the slot and its history; the fields show the
    // slot again, a step of its own when that dropped edits. True when loaded.
    bool load(const std::filesystem::path& path, const CommandLog& log);
    // The open file `path` (taken before a question, which runs the event
    // loop) as it is now on disk, as one step named `name`, which undo takes
    // back. True when loaded.
    bool reload(const std::filesystem::path& path, const std::string& name, const CommandLog& log);
    // Puts the values of `backup` into the slot and the fields as one step
    // named `stepName`; the open file stays what it was and nothing is
    // written until a save, whose backup is then recorded as a restore's.
    // False, with the reason in the log, when the backup does not read.
    bool restore(const std::filesystem::path& backup, const std::string& stepName,
                 const CommandLog& log);
    // Another version was put into the slot: the next save's backup is a restore's.
    void versionRestored() { restorePending = true; }
    // Writes the slot to `path`, keeping the file it replaces as a backup,
    // names in the log the values the game does not use and the edits that
    // are not in the file. True when the slot was written.
    bool saveTo(const std::filesystem::path& path, const CommandLog& log);
    // Fills the pages with the record; a failure is reported in the log.
    void showRecord(const CommandLog& log);

    // Checking and applying the fields (openSlotFields.cpp).
    //
    // Reads every field into `target`, page by page; throws at the first that
    // does not read.
    void readFields(GameSlotData& target) const;
    // "Checking": reads the fields into a scratch record and logs the outcome
    // and each value the game does not use; nothing changes.
    void checkFields(const CommandLog& log) const;
    // Applies the fields as one step named `name`; the success line and
    // outcome only when `quiet` is false. True when every field was read
    // into the slot.
    bool applyFields(const std::string& name, bool quiet, const CommandLog& log);
    // Whether every field reads, tried on a copy of the slot: when one does
    // not, logs what a failed apply logs and each field that does not read,
    // and nothing of the slot, the fields or the history has changed.
    bool allFieldsRead(const CommandLog& log) const;
    // The labels of the fields that do not read, page by page.
    std::vector<std::string> unreadableFieldLabels() const;
    // `naming` (with %s for the labels of the fields that do not read), or
    // `unnamed` when no field shows why.
    wxString unreadableOutcome(const wxString& naming, const wxString& unnamed) const;
    // The preset command `id`, named `name`, writes its value (from the row
    // tables) into its game objects row; a missing row is reported in the log.
    void putPreset(int id, const std::string& name, const CommandLog& log);
    // The header strings made from the campaign texts, as a step named `name`.
    void makeCampaignHeader(const TextsBlocks& texts, const std::string& name,
                            const CommandLog& log);
    void makeScoreHeader(const TextsBlocks& texts, const std::string& name, const CommandLog& log);

    // The record as last applied.
    const GameSlotData& record() const { return slot; }
    // The version the pages show now: the record with every field that reads
    // put into it, the others kept as their text (versionAsShown).
    SlotVersion asShown() const;
    // The pages' labels, row by row, as log lines name the fields (English).
    FieldLabels labels() const;
    // The same as the pages show them, in the user's language.
    FieldLabels shownLabels() const;
    // What the user knows `field` by: its page's label as shown, or for a
    // field no page shows, a name in the user's language.
    wxString shownName(const FieldDifference& field) const;
    // The field of `page` at `row` shows `text` as the record's value: not an
    // edit. A row the page lacks is left alone.
    void showField(SlotPage page, std::size_t row, const std::string& text);

private:
    // Stores a step from `current` to `after`, unless nothing differs.
    void record(const std::string& name, const SlotSnapshot& after);
    // Sets `filling` while the fields are filled, whose text events are then no typing.
    class Filling
    {
    public:
        explicit Filling(bool& filling) : filling(filling), was(filling) { filling = true; }
        ~Filling() { filling = was; }
        Filling(const Filling&) = delete;
        Filling& operator=(const Filling&) = delete;

    private:
        bool& filling;
        bool was;
    };
    // Typing began in `field`: the typing before, in another field, becomes a step.
    void typedIn(const wxTextCtrl* field);
    // Drops the oldest steps while the history holds more than its byte bound.
    void keepHistoryBound();
    // The label of the field, or of the first of several, whose text differs
    // between `before` and `after`; "Typing" when none has one.
    std::string typedName(const SlotSnapshot& before, const SlotSnapshot& after) const;
    // The record is now the one the file at `path` holds.
    void fileIs(const std::filesystem::path& path, const FileIdentity* read);
    // Runs `command`, a part of a command of the slot; a failure it lets
    // through is reported in `log` as `failure` says, its outcome told to the
    // listeners. True when it ran to its end.
    bool runCommand(const CommandLog& log, const CommandFailure& failure,
                    const std::function<void()>& command) const;
    // The pages whose fields the presets and the header commands fill.
    GameObjectsInterface& gameObjectsPage() const;
    HeaderInterface& headerPage() const;
    // One "Warning:" line for each value of the slot that the game does not
    // use; returns them.
    std::vector<RangeWarning> reportRangeWarnings(const CommandLog& log) const;
    // Each field that does not read, with its reason, after a failed apply.
    void reportUnreadableFields(const CommandLog& log) const;
    // After a save: names the fields whose edits are not in the file.
    void reportUnappliedEdits(const CommandLog& log) const;

    GameSlotData& slot;
    // The pages that show the record, in tab order.
    std::array<FieldPage*, 3> pages;
    std::filesystem::path backups;
    KnownSlotFile openedFile;
    // The record as the open file holds it (the fresh record before any file).
    GameSlotData savedRecord;
    // A backup was restored since the last save: that save's backup is a restore's.
    bool restorePending = false;
    wxCommandProcessor history;
    // What the history last left shown: after the last step, undo or redo;
    // shared with the steps that begin or end there.
    std::shared_ptr<const SlotSnapshot> current;
    // Restarted by each change of a field; typing ends when it rings.
    wxTimer typingPause;
    // The field typed in since the last step, if any.
    const wxTextCtrl* typingField = nullptr;
    // Set while a step or an undo fills the fields, whose text events are not typing.
    bool filling = false;

    std::vector<std::pair<int, Listener>> listeners;
    std::function<void()> reportListenerFailure;
    int lastListening = 0;
    // While a command holds the telling: how deep, and what it would have told.
    int holding = 0;
    mutable SlotChange held;
};
