#include "frame/openSlot.h"

#include "gameSave/gameSaving.h"
#include "pages/bagBonusesInterface.h"
#include "pages/gameObjectsInterface.h"
#include "pages/headersInterface.h"
#include "support/wideNarrow.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <exception>
#include <utility>

namespace
{
// At most this many steps are kept; the oldest go first. A snapshot is a
// few hundred bytes, so the bound is about memory only in theory.
constexpr int MostSteps = 500;

// One step of the history: what was shown before and after it.
class SlotStep : public wxCommand
{
public:
    SlotStep(OpenSlot& slot, const std::string& name, SlotSnapshot before, SlotSnapshot after)
        : wxCommand(true, toWide(name)), slot(slot), before(std::move(before)),
          after(std::move(after))
    {
    }

    // Stored after it happened: the processor calls this only to redo it.
    bool Do() override
    {
        slot.putBack(after);
        return true;
    }
    bool Undo() override
    {
        slot.putBack(before);
        return true;
    }

private:
    OpenSlot& slot;
    const SlotSnapshot before;
    const SlotSnapshot after;
};

// The record as a file holds it, to compare two records; a record the writer
// refuses compares by its refusal.
std::string bytesOf(const GameSlotData& record)
{
    try
    {
        return gameSaving::encodeSlot(record);
    }
    catch (const std::exception& error)
    {
        return std::string("\n(unwritable slot: ") + error.what() + ")";
    }
}

bool sameSnapshot(const SlotSnapshot& one, const SlotSnapshot& other)
{
    return one.header == other.header && one.gameObjects == other.gameObjects &&
           one.bagBonuses == other.bagBonuses && bytesOf(one.record) == bytesOf(other.record);
}

// Resets `filling` however the filling ends.
class FillingGuard
{
public:
    explicit FillingGuard(bool& filling) : filling(filling), was(filling) { filling = true; }
    ~FillingGuard() { filling = was; }
    FillingGuard(const FillingGuard&) = delete;
    FillingGuard& operator=(const FillingGuard&) = delete;

private:
    bool& filling;
    bool was;
};
} // namespace

OpenSlot::OpenSlot(GameSlotData& record, HeaderInterface& headerPage,
                   GameObjectsInterface& gameObjectsPage, BagBonusesInterface& bagBonusesPage,
                   std::filesystem::path backupsFolder)
    : slot(record), headerPage(headerPage), gameObjectsPage(gameObjectsPage),
      bagBonusesPage(bagBonusesPage), backups(std::move(backupsFolder)), history(MostSteps)
{
    openedFile.rememberSlot(recordBytes());
    current = snapshot();
}

void OpenSlot::change(const std::string& name,
                      const std::function<void(GameSlotData& record)>& step)
{
    endTyping();
    {
        const FillingGuard guard(filling);
        try
        {
            step(slot);
        }
        catch (...)
        {
            // What the step changed before it stopped can still be undone.
            record(name, snapshot());
            throw;
        }
    }
    record(name, snapshot());
    if (onChanged)
    {
        onChanged();
    }
}

SlotSnapshot OpenSlot::snapshot() const
{
    return {slot, headerPage.shown.state(), gameObjectsPage.shown.state(),
            bagBonusesPage.shown.state()};
}

void OpenSlot::putBack(const SlotSnapshot& state)
{
    const FillingGuard guard(filling);
    slot = state.record;
    headerPage.shown.restore(state.header);
    gameObjectsPage.shown.restore(state.gameObjects);
    bagBonusesPage.shown.restore(state.bagBonuses);
    current = state;
    typingField = nullptr;
}

void OpenSlot::record(const std::string& name, const SlotSnapshot& after)
{
    if (sameSnapshot(current, after))
    {
        return;
    }
    history.Store(new SlotStep(*this, name, current, after));
    current = after;
}

void OpenSlot::undo()
{
    endTyping();
    if (history.CanUndo())
    {
        history.Undo();
    }
    if (onChanged)
    {
        onChanged();
    }
}

void OpenSlot::redo()
{
    endTyping();
    if (history.CanRedo())
    {
        history.Redo();
    }
    if (onChanged)
    {
        onChanged();
    }
}

bool OpenSlot::canUndo() const
{
    return typingField != nullptr || history.CanUndo();
}

bool OpenSlot::canRedo() const
{
    // Typing ends the branch that could be redone.
    return typingField == nullptr && history.CanRedo();
}

std::string OpenSlot::undoName() const
{
    if (typingField != nullptr)
    {
        return typedName(current, snapshot());
    }
    const wxCommand* step = history.GetCurrentCommand();
    return step != nullptr && history.CanUndo() ? toNarrow(step->GetName()) : std::string();
}

std::string OpenSlot::redoName() const
{
    if (!canRedo())
    {
        return {};
    }
    const wxList& steps = history.GetCommands();
    const wxCommand* step = history.GetCurrentCommand();
    const wxList::compatibility_iterator next =
        step == nullptr ? steps.GetFirst() : steps.Find(const_cast<wxCommand*>(step))->GetNext();
    return next ? toNarrow(static_cast<const wxCommand*>(next->GetData())->GetName())
                : std::string();
}

void OpenSlot::startHistory()
{
    history.ClearCommands();
    current = snapshot();
    typingField = nullptr;
    if (onChanged)
    {
        onChanged();
    }
}

void OpenSlot::fieldTyped(const wxTextCtrl* field)
{
    if (filling || field == nullptr || field == typingField)
    {
        return;
    }
    struct Place
    {
        const std::vector<wxTextCtrl*>* fields;
        ShownTexts::State SlotSnapshot::*state;
    };
    const Place places[] = {{&headerPage.textCtrls, &SlotSnapshot::header},
                            {&gameObjectsPage.textCtrls, &SlotSnapshot::gameObjects},
                            {&bagBonusesPage.textCtrls, &SlotSnapshot::bagBonuses}};
    for (const Place& place : places)
    {
        for (std::size_t row = 0; row < place.fields->size(); ++row)
        {
            if ((*place.fields)[row] != field)
            {
                continue;
            }
            // The typing before, in another field, is a step of its own: the
            // new field's first change is not part of it.
            SlotSnapshot before = snapshot();
            std::vector<wxString>& texts = (before.*place.state).fieldTexts;
            const std::vector<wxString>& earlier = (current.*place.state).fieldTexts;
            if (row < texts.size() && row < earlier.size())
            {
                texts[row] = earlier[row];
            }
            typingField = nullptr;
            record(typedName(current, before), before);
            typingField = field;
            return;
        }
    }
}

void OpenSlot::endTyping()
{
    typingField = nullptr;
    const SlotSnapshot now = snapshot();
    if (sameSnapshot(current, now))
    {
        return;
    }
    record(typedName(current, now), now);
    if (onChanged)
    {
        onChanged();
    }
}

std::string OpenSlot::typedName(const SlotSnapshot& before, const SlotSnapshot& after) const
{
    struct Page
    {
        const ShownTexts::State& before;
        const ShownTexts::State& after;
        const std::vector<wxStaticText*>& labels;
    };
    const Page pages[] = {{before.header, after.header, headerPage.staticTexts},
                          {before.gameObjects, after.gameObjects, gameObjectsPage.staticTexts},
                          {before.bagBonuses, after.bagBonuses, bagBonusesPage.staticTexts}};
    std::string first;
    std::size_t changed = 0;
    for (const Page& page : pages)
    {
        const std::size_t rows =
            std::min(page.before.fieldTexts.size(), page.after.fieldTexts.size());
        for (std::size_t row = 0; row < rows; ++row)
        {
            if (page.before.fieldTexts[row] == page.after.fieldTexts[row])
            {
                continue;
            }
            if (++changed == 1)
            {
                first = row < page.labels.size() && page.labels[row] != nullptr
                            ? toNarrow(page.labels[row]->GetLabel())
                            : "row " + std::to_string(row);
            }
        }
    }
    if (changed == 0)
    {
        return toNarrow(_("Typing"));
    }
    if (changed == 1)
    {
        return first;
    }
    // TRANSLATORS: an undo step that changed several fields: the first one's
    // label, then how many more.
    return toNarrow(
        wxString::Format(wxPLURAL("%s and %d more field", "%s and %d more fields", changed - 1),
                         toWide(first), static_cast<int>(changed - 1)));
}

std::string OpenSlot::recordBytes() const
{
    // A slot the writer refuses cannot equal a file; the text keeps it apart
    // from any real content.
    return bytesOf(slot);
}

bool OpenSlot::anyFieldEdited() const
{
    return headerPage.anyEdited() || gameObjectsPage.anyEdited() || bagBonusesPage.anyEdited();
}

bool OpenSlot::modified() const
{
    return openedFile.slotDiffers(recordBytes()) || anyFieldEdited();
}

std::vector<std::string> OpenSlot::editedFieldLabels() const
{
    std::vector<std::string> labels;
    for (const std::vector<std::string>& page :
         {headerPage.editedLabels(), gameObjectsPage.editedLabels(), bagBonusesPage.editedLabels()})
    {
        labels.insert(labels.end(), page.begin(), page.end());
    }
    return labels;
}

void OpenSlot::fieldsApplied(bool whole)
{
    if (whole)
    {
        headerPage.rememberAllShown();
        gameObjectsPage.rememberAllShown();
        bagBonusesPage.rememberAllShown();
        return;
    }
    // A failed apply stored, in runAssignations' order, every field before the
    // first one that does not read (or the first row a short page lacks).
    const auto rememberStored = [](auto& page, const StoredRows& stored)
    {
        for (std::size_t row = 0; row < stored.count; ++row)
        {
            page.rememberShown(row);
        }
        return stored.complete;
    };
    if (rememberStored(headerPage, headerPage.storedRows()) &&
        rememberStored(gameObjectsPage, gameObjectsPage.storedRows()))
    {
        rememberStored(bagBonusesPage, bagBonusesPage.storedRows(slot));
    }
}

void OpenSlot::cameFrom(const std::filesystem::path& path)
{
    openedFile.remember(path, recordBytes());
}

void OpenSlot::cameFrom(const std::filesystem::path& path, const FileIdentity& read)
{
    openedFile.remember(path, recordBytes(), read);
}
