// The history of the open slot: its steps, undo and redo, and the runs of
// typing that become steps.
#include "frame/openSlot.h"

#include "pages/fieldPage.h"
#include "support/wideNarrow.h"

#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/translation.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

namespace
{
// The history keeps at most this many steps, and at most this many bytes of
// snapshots; the oldest steps go first, the newest always stays. A snapshot
// of the largest slot (two 4096-byte header strings, held again as the
// fields' wide texts, and 1024 counters) is about 80 KiB, one of a common
// slot under 2 KiB: the byte bound keeps about a hundred steps of the
// largest slot, and the step bound 500 of a common one.
constexpr int MostSteps = 500;
constexpr std::size_t MostHistoryBytes = std::size_t{8} << 20U;

std::size_t textBytes(const std::vector<wxString>& texts)
{
    std::size_t bytes = texts.capacity() * sizeof(wxString);
    for (const wxString& text : texts)
    {
        bytes += (text.length() + 1) * sizeof(wxChar);
    }
    return bytes;
}

std::size_t stateBytes(const ShownTexts::State& state)
{
    return textBytes(state.fieldTexts) + textBytes(state.shownTexts) + state.known.size() / 8 + 1;
}

std::size_t pagesBytes(const std::array<ShownTexts::State, 3>& pages)
{
    std::size_t bytes = 0;
    for (const ShownTexts::State& state : pages)
    {
        bytes += stateBytes(state);
    }
    return bytes;
}

// What one snapshot holds in memory, as far as it grows with the slot.
std::size_t snapshotBytes(const SlotSnapshot& snapshot)
{
    const GameSlotData& record = snapshot.record;
    return sizeof(SlotSnapshot) + record.campaignInfos.capacity() +
           record.scoreAndCoinsInfos.capacity() +
           record.bagBonuses.capacity() * sizeof(std::uint32_t) + pagesBytes(snapshot.pages);
}

using SharedSnapshot = std::shared_ptr<const SlotSnapshot>;

// One step of the history: what was shown before and after it. A step's
// "before" is the "after" of the step before it, shared, so a step costs one
// snapshot.
class SlotStep : public wxCommand
{
public:
    SlotStep(OpenSlot& slot, const std::string& name, SharedSnapshot before, SharedSnapshot after)
        : wxCommand(true, toWide(name)), slot(slot), before(std::move(before)),
          after(std::move(after)), afterBytes(snapshotBytes(*this->after))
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

    // The bytes of the snapshot it adds to the history; the oldest step
    // also holds the one before it.
    std::size_t ownBytes() const { return afterBytes; }
    std::size_t bytesBefore() const { return snapshotBytes(*before); }

private:
    OpenSlot& slot;
    const SharedSnapshot before;
    const SharedSnapshot after;
    const std::size_t afterBytes;
};

bool sameSnapshot(const SlotSnapshot& one, const SlotSnapshot& other)
{
    return one.pages == other.pages && sameRecord(one.record, other.record);
}
} // namespace

OpenSlot::OpenSlot(GameSlotData& record, const std::array<FieldPage*, 3>& pages,
                   std::filesystem::path backupsFolder)
    : slot(record), pages(pages), backups(std::move(backupsFolder)), savedRecord(record),
      history(MostSteps)
{
    current = std::make_shared<const SlotSnapshot>(snapshot());
}

void OpenSlot::change(const std::string& name,
                      const std::function<void(GameSlotData& record)>& step)
{
    const Holding once(*this);
    endTyping();
    {
        const Filling guard(filling);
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
    tell({SlotChange::Kind::Step, {}});
}

SlotSnapshot OpenSlot::snapshot() const
{
    SlotSnapshot now{slot, {}};
    for (std::size_t page = 0; page < pages.size(); ++page)
    {
        now.pages[page] = pages[page]->shownState();
    }
    return now;
}

void OpenSlot::putBack(const std::shared_ptr<const SlotSnapshot>& state)
{
    const Filling guard(filling);
    slot = state->record;
    for (std::size_t page = 0; page < pages.size(); ++page)
    {
        pages[page]->restoreShown(state->pages[page]);
    }
    current = state;
    typingField = nullptr;
}

void OpenSlot::record(const std::string& name, const SlotSnapshot& after)
{
    if (sameSnapshot(*current, after))
    {
        return;
    }
    auto shared = std::make_shared<const SlotSnapshot>(after);
    history.Store(new SlotStep(*this, name, current, shared));
    current = std::move(shared);
    keepHistoryBound();
}

void OpenSlot::keepHistoryBound()
{
    wxList& steps = history.GetCommands();
    const auto stepOf = [](const wxList::compatibility_iterator& node)
    { return static_cast<const SlotStep*>(node->GetData()); };
    std::size_t bytes = 0;
    for (wxList::compatibility_iterator node = steps.GetFirst(); node; node = node->GetNext())
    {
        bytes += stepOf(node)->ownBytes();
    }
    // Just stored, the newest step is the current one and stays.
    while (steps.GetCount() > 1 &&
           bytes + stepOf(steps.GetFirst())->bytesBefore() > MostHistoryBytes)
    {
        const wxList::compatibility_iterator oldest = steps.GetFirst();
        bytes -= stepOf(oldest)->ownBytes();
        delete stepOf(oldest);
        steps.Erase(oldest);
    }
}

std::size_t OpenSlot::historyBytes() const
{
    const wxList& steps = history.GetCommands();
    if (steps.IsEmpty())
    {
        return 0;
    }
    std::size_t bytes = static_cast<const SlotStep*>(steps.GetFirst()->GetData())->bytesBefore();
    for (wxList::compatibility_iterator node = steps.GetFirst(); node; node = node->GetNext())
    {
        bytes += static_cast<const SlotStep*>(node->GetData())->ownBytes();
    }
    return bytes;
}

std::size_t OpenSlot::historyByteBound()
{
    return MostHistoryBytes;
}

std::size_t OpenSlot::historySteps() const
{
    return history.GetCommands().GetCount();
}

void OpenSlot::undo()
{
    const Holding once(*this);
    endTyping();
    if (history.CanUndo())
    {
        history.Undo();
    }
    tell({SlotChange::Kind::History, {}});
}

void OpenSlot::redo()
{
    const Holding once(*this);
    endTyping();
    if (history.CanRedo())
    {
        history.Redo();
    }
    tell({SlotChange::Kind::History, {}});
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
        return typedName(*current, snapshot());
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
    current = std::make_shared<const SlotSnapshot>(snapshot());
    typingField = nullptr;
    tell({SlotChange::Kind::History, {}});
}

void OpenSlot::fieldTyped(const wxTextCtrl* field)
{
    if (filling)
    {
        return;
    }
    if (field != nullptr && field != typingField)
    {
        typedIn(field);
    }
    // A pause ends the run of typing: restarted by every change.
    if (typing())
    {
        typingPause.StartOnce(TypingPauseMs);
    }
    tell({SlotChange::Kind::Typing, {}});
}

void OpenSlot::followTyping()
{
    typingPause.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { endTyping(); });
    // Leaving a field ends its run of typing; a page's fields are followed
    // once they are made.
    for (FieldPage* page : pages)
    {
        page->whenBuilt(
            [this](FieldPage& built)
            {
                for (wxTextCtrl* field : built.textCtrls)
                {
                    field->Bind(wxEVT_KILL_FOCUS,
                                [this, field](wxFocusEvent& event)
                                {
                                    event.Skip();
                                    // The fields lose the focus as their window goes.
                                    const wxWindow* window = wxGetTopLevelParent(field);
                                    if (window == nullptr || !window->IsBeingDeleted())
                                    {
                                        endTyping();
                                    }
                                });
                }
            });
    }
}

void OpenSlot::typedIn(const wxTextCtrl* field)
{
    for (std::size_t page = 0; page < pages.size(); ++page)
    {
        const std::vector<wxTextCtrl*>& fields = pages[page]->fields();
        for (std::size_t row = 0; row < fields.size(); ++row)
        {
            if (fields[row] != field)
            {
                continue;
            }
            // The typing before, in another field, is a step of its own: the
            // new field's first change is not part of it.
            SlotSnapshot before = snapshot();
            std::vector<wxString>& texts = before.pages[page].fieldTexts;
            const std::vector<wxString>& earlier = current->pages[page].fieldTexts;
            if (row < texts.size() && row < earlier.size())
            {
                texts[row] = earlier[row];
            }
            typingField = nullptr;
            record(typedName(*current, before), before);
            typingField = field;
            return;
        }
    }
}

void OpenSlot::endTyping()
{
    typingField = nullptr;
    const SlotSnapshot now = snapshot();
    if (sameSnapshot(*current, now))
    {
        return;
    }
    record(typedName(*current, now), now);
    tell({SlotChange::Kind::Step, {}});
}

std::string OpenSlot::typedName(const SlotSnapshot& before, const SlotSnapshot& after) const
{
    std::string first;
    std::size_t changed = 0;
    for (std::size_t page = 0; page < pages.size(); ++page)
    {
        const std::vector<wxString>& textsBefore = before.pages[page].fieldTexts;
        const std::vector<wxString>& textsAfter = after.pages[page].fieldTexts;
        const std::size_t rows = std::min(textsBefore.size(), textsAfter.size());
        for (std::size_t row = 0; row < rows; ++row)
        {
            if (textsBefore[row] != textsAfter[row] && ++changed == 1)
            {
                first = pages[page]->shownLabelOf(row);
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
