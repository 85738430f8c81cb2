// The open slot's state: its listeners, the file it came from, the backups
// folder, and whether anything is not in the file.
#include "frame/openSlot.h"

#include "fields/pageRowTable.h"
#include "frame/runCommand.h"
#include "gameSave/slotFormat.h"
#include "pages/fieldPage.h"
#include "slotFiles/slotBackups.h"
#include "support/wideNarrow.h"

#include <wx/textctrl.h>
#include <wx/translation.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace
{
// A record's values in file order, as the format walks them: the numbers by
// their bits, the counters and texts by reference.
class RecordValues
{
public:
    // visitFields calls number, counters and text once for each field of the record, in file
    // order.
    explicit RecordValues(const GameSlotData& record) { slotFormat::visitFields(record, *this); }

    template <typename Number> void number(const char* /*name*/, const Number& value)
    {
        if constexpr (std::is_floating_point_v<Number>)
        {
            // Floating-point values are kept as toBits gives them, so two records match only where
            // those values match.
            numbers.push_back(slotFormat::toBits(value));
        }
        else
        {
            numbers.push_back(static_cast<std::uint64_t>(value));
        }
    }
    void counters(const char* /*name*/, const std::vector<std::uint32_t>& values)
    {
        // Only pointers into the record are kept, so a RecordValues must not outlive the record it
        // was built from; comparison follows the pointers.
        counted.push_back(&values);
    }
    void text(const char* /*name*/, const std::string& value) { texts.push_back(&value); }

    bool operator==(const RecordValues& other) const
    {
        const auto sameAt = [](const auto& one, const auto& another)
        {
            // The four-iterator std::equal also requires both lists to have the same length.
            return std::equal(one.begin(), one.end(), another.begin(), another.end(),
                              [](const auto* left, const auto* right) { return *left == *right; });
        };
        return numbers == other.numbers && sameAt(counted, other.counted) &&
               sameAt(texts, other.texts);
    }

private:
    std::vector<std::uint64_t> numbers;
    std::vector<const std::vector<std::uint32_t>*> counted;
    std::vector<const std::string*> texts;
};
} // namespace

// True only when every number, counter list and text matches, position by position.
bool sameRecord(const GameSlotData& one, const GameSlotData& other)
{
    return RecordValues(one) == RecordValues(other);
}

int OpenSlot::listen(Listener listener)
{
    // The counter only grows, so an id is never handed out twice; the returned id is what forget
    // takes.
    listeners.emplace_back(++lastListening, std::move(listener));
    return lastListening;
}

void OpenSlot::forget(int listening)
{
    // An id that is not listening removes nothing.
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [listening](const auto& listener)
                                   { return listener.first == listening; }),
                    listeners.end());
}

void OpenSlot::tell(const SlotChange& change) const
{
    // While any Holding is alive, changes are merged into `held` instead of being delivered.
    if (holding > 0)
    {
        // The weightier kind stands for the command: a file opened over a
        // step, a step over the typing it ended.
        if (static_cast<int>(change.kind) > static_cast<int>(held.kind))
        {
            held.kind = change.kind;
        }
        if (!change.outcome.empty())
        {
            // A later non-empty outcome replaces an earlier one; an empty outcome keeps what was
            // there.
            held.outcome = change.outcome;
        }
        return;
    }
    // A listener may stop listening (a view that closes): told from a copy.
    const std::vector<std::pair<int, Listener>> told = listeners;
    for (const auto& listener : told)
    {
        try
        {
            listener.second(change);
        }
        catch (...)
        {
            if (reportListenerFailure)
            {
                // With a reporter set, each failure is reported and the remaining listeners are
                // still told.
                reportListenerFailure();
                continue;
            }
            try
            {
                // The failure is rethrown only to read its message; it goes to standard error, and
                // the loop goes on.
                throw;
            }
            catch (const std::exception& error)
            {
                std::cerr << "A view of the open slot failed to follow it: " << error.what()
                          << '\n';
            }
            catch (...)
            {
                std::cerr << "A view of the open slot failed to follow it, for no given reason\n";
            }
        }
    }
}

void OpenSlot::reportListenerFailuresWith(std::function<void()> reportCurrentFailure)
{
    reportListenerFailure = std::move(reportCurrentFailure);
}

OpenSlot::Holding::Holding(OpenSlot& slot) : slot(slot), exceptions(std::uncaught_exceptions())
{
    // Only the outermost Holding clears `held`; nested ones add to the same change.
    if (slot.holding++ == 0)
    {
        slot.held = SlotChange();
    }
}

OpenSlot::Holding::~Holding()
{
    // Inner holdings deliver nothing; when the holding ends during unwinding from a new exception,
    // nothing is told and `held` waits for the next outermost Holding to clear it.
    if (--slot.holding > 0 || std::uncaught_exceptions() > exceptions)
    {
        return;
    }
    const SlotChange once = std::move(slot.held);
    // `held` is emptied before telling, because a listener may open a new Holding.
    slot.held = SlotChange();
    if (once.kind != SlotChange::Kind::Nothing || !once.outcome.empty())
    {
        slot.tell(once);
    }
}

bool OpenSlot::runCommand(const CommandLog& log, const CommandFailure& failure,
                          const std::function<void()>& command) const
{
    return ::runCommand(
        log,
        [this](const wxString& words) {
            // The command's outcome words reach the listeners as a change of kind Nothing.
            tell({SlotChange::Kind::Nothing, words});
        },
        failure, command);
}

bool OpenSlot::anyFieldEdited() const
{
    return std::any_of(pages.begin(), pages.end(),
                       [](const FieldPage* page) { return page->anyEdited(); });
}

bool OpenSlot::modified() const
{
    // Modified when the record differs from the one last read or written, or when any field shows
    // an edit that has not been applied.
    return !sameRecord(slot, savedRecord) || anyFieldEdited();
}

std::vector<std::string> OpenSlot::editedFieldLabels() const
{
    std::vector<std::string> labels;
    for (const FieldPage* page : pages)
    {
        const std::vector<std::string> edited = page->editedLabels();
        labels.insert(labels.end(), edited.begin(), edited.end());
    }
    return labels;
}

void OpenSlot::fieldsApplied(bool whole)
{
    // A failed apply stored, in readFields' order, every field before the
    // first one that does not read (or the first row a short page lacks).
    for (FieldPage* page : pages)
    {
        if (whole)
        {
            page->rememberAllShown();
            continue;
        }
        // Example: if the second page stored 4 rows and is incomplete, the first page keeps all
        // its rows, the second rows 0 to 3, and the third none.
        const StoredRows stored = page->storedRows(slot);
        for (std::size_t row = 0; row < stored.count; ++row)
        {
            page->rememberShown(row);
        }
        if (!stored.complete)
        {
            return;
        }
    }
}

void OpenSlot::cameFrom(const std::filesystem::path& path)
{
    fileIs(path, nullptr);
}

void OpenSlot::cameFrom(const std::filesystem::path& path, const FileIdentity& read)
{
    fileIs(path, &read);
}

void OpenSlot::fileIs(const std::filesystem::path& path, const FileIdentity* read)
{
    // The record itself is kept to tell whether the slot is modified
    // (sameRecord): the known file needs no bytes of it.
    if (read != nullptr)
    {
        // No bytes are kept; the identity of what was read is kept, when there is one.
        openedFile.remember(path, std::string(), *read);
    }
    else
    {
        openedFile.remember(path, std::string());
    }
    // The copy becomes the baseline that modified() compares against.
    savedRecord = slot;
}

bool OpenSlot::fileIsBackup() const
{
    return openedFile.known() && SlotBackups(backups).holds(openedFile.path());
}

std::filesystem::path OpenSlot::slotOfFile() const
{
    if (!openedFile.known())
    {
        return {};
    }
    // A backup maps to the slot it was taken from; with no known file, the path is empty.
    return fileIsBackup() ? SlotBackups::slotOfBackup(openedFile.path()) : openedFile.path();
}

namespace
{
std::vector<std::optional<ShownField>> shownFieldsOf(const std::vector<wxTextCtrl*>& fields)
{
    std::vector<std::optional<ShownField>> shown;
    shown.reserve(fields.size());
    for (const wxTextCtrl* field : fields)
    {
        if (field == nullptr)
        {
            // A missing field leaves an empty entry, so positions stay in line with the page's
            // rows.
            shown.emplace_back();
            continue;
        }
        FieldText text = readField(*field);
        shown.emplace_back(ShownField{std::move(text.text), text.empty});
    }
    return shown;
}

} // namespace

SlotVersion OpenSlot::asShown() const
{
    return versionAsShown(slot,
                          {shownFieldsOf(pages[0]->fields()), shownFieldsOf(pages[1]->fields()),
                           shownFieldsOf(pages[2]->fields())});
}

FieldLabels OpenSlot::labels() const
{
    return {pages[0]->labels(), pages[1]->labels(), pages[2]->labels()};
}

FieldLabels OpenSlot::shownLabels() const
{
    return {pages[0]->shownLabels(), pages[1]->shownLabels(), pages[2]->shownLabels()};
}

wxString OpenSlot::shownName(const FieldDifference& field) const
{
    // The page's own label comes first; the fallbacks follow, so bag-bonus counter 0 reads "Bag
    // bonus 1", and anything else falls back to its key.
    const std::string label = shownLabels().of(field.page, field.row, std::string());
    if (!label.empty())
    {
        return toWide(label);
    }
    if (field.member == "bagBonuses")
    {
        // TRANSLATORS: a counter of the bag bonuses that no page row shows,
        // counted from 1.
        return wxString::Format(_("Bag bonus %u"), static_cast<unsigned>(field.counter + 1));
    }
    if (field.key == "leadingValue")
    {
        // TRANSLATORS: the first number of the slot record, which no page shows.
        return _("Leading value");
    }
    return toWide(field.key);
}

void OpenSlot::showField(SlotPage page, std::size_t row, const std::string& text)
{
    for (FieldPage* shown : pages)
    {
        // Each page showing `page` gets the text at `row`.
        if (shown->rows.page == page)
        {
            shown->showText(row, text);
        }
    }
}
