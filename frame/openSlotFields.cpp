// The open slot and its fields: checking them, applying them to the record,
// the presets and the header strings made from the campaign texts.
#include "frame/openSlot.h"

#include "fields/fieldVerdict.h"
#include "fields/gameObjectRows.h"
#include "fields/headerRows.h"
#include "frame/runCommand.h"
#include "frame/statusLine.h"
#include "pages/fieldPage.h"
#include "pages/gameObjectsInterface.h"
#include "pages/headersInterface.h"
#include "saves/commandLog.h"
#include "support/wideNarrow.h"

#include <wx/textctrl.h>
#include <wx/translation.h>

#include <array>
#include <exception>
#include <stdexcept>
#include <string>

namespace
{
// What a failed apply says in the log before naming the fields.
constexpr const char* UnreadPrefix = "Error: exception thrown while processing assignation from "
                                     "wxTextCtrls values with 'SaveSlotInfos' data: ";

// Calls `visit(page, row, verdict)` for each field of `pages` that does not
// read, page by page.
template <typename Visit>
void eachUnreadable(const std::array<FieldPage*, 3>& pages, const Visit& visit)
{
    // Pages are visited in tab order and each page's rows by index. Only a verdict whose state is
    // Error counts as not reading; fields in any other state are passed over.
    for (const FieldPage* page : pages)
    {
        for (std::size_t row = 0; row < page->fields().size(); ++row)
        {
            const FieldVerdict verdict = page->verdictOf(row);
            if (verdict.state == FieldState::Error)
            {
                visit(*page, row, verdict);
            }
        }
    }
}

// The page of `pages` that is a `Page`; throws std::logic_error naming `what`
// when none is.
template <typename Page> Page& pageOf(const std::array<FieldPage*, 3>& pages, const char* what)
{
    // The first page in tab order whose dynamic type is `Page` wins. A page of another type casts
    // to null and is skipped.
    for (FieldPage* page : pages)
    {
        if (auto* found = dynamic_cast<Page*>(page))
        {
            return *found;
        }
    }
    // Reached only when no page matches. The throw passes on to the caller, so inside a runCommand
    // part it is reported in the log like any other failure.
    throw std::logic_error(std::string("the open slot has no ") + what + " page");
}

// Writes one line per warning, in the order given, as "Warning: <label>: <words> ."; an empty list
// writes nothing.
void logWarnings(const CommandLog& log, const std::vector<RangeWarning>& warnings)
{
    for (const RangeWarning& warning : warnings)
    {
        log.window << toWide("Warning: " + warning.label + ": " + warning.words + " .\n");
    }
}
} // namespace

GameObjectsInterface& OpenSlot::gameObjectsPage() const
{
    return pageOf<GameObjectsInterface>(pages, "game objects");
}

HeaderInterface& OpenSlot::headerPage() const
{
    return pageOf<HeaderInterface>(pages, "header");
}

// Pages are read in tab order, each writing its own fields into `target`. When one page throws,
// the pages before it have already written their values, so callers read into a scratch record, a
// copy of the slot, or the record inside change().
void OpenSlot::readFields(GameSlotData& target) const
{
    for (const FieldPage* page : pages)
    {
        page->checkTextCtrl(target);
    }
}

void OpenSlot::checkFields(const CommandLog& log) const
{
    // A default record is the target, so reading the fields here never touches the slot, the
    // fields' marks or the history.
    GameSlotData scratch;
    // The success line is written only when readFields returned. A throw is logged with the
    // checking prefix instead, and `read` is false.
    const bool read = runCommand(
        log,
        {"Error: exception thrown while checking wxTextCtrl value with 'SaveSlotInfos' data: ",
         " .\n", "", nullptr},
        [&]
        {
            readFields(scratch);
            log.window << toWide("Checking current data in wxTextCtrl done with success !\n");
        });
    // On failure, the outcome names the fields whose verdict is Error. When the throw came from no
    // field's verdict, it falls back to the unnamed text.
    const wxString outcome = read ? _("Checked: every field can be read")
                                  : unreadableOutcome(_("Checked: %s cannot be read"),
                                                      _("Checked: a field cannot be read"));
    // Values the game does not use are accepted, but every one is named,
    // whatever the check found.
    logWarnings(log, gameObjectsPage().rangeWarnings());
    // Nothing, because a check changes no record and no step.
    tell({SlotChange::Kind::Nothing, outcome});
}

// Everything is done inside change(), so the read into the record and the fields' new marks form
// one history step named `name`. `quiet` skips only the success line and this method's outcome.
bool OpenSlot::applyFields(const std::string& name, bool quiet, const CommandLog& log)
{
    bool whole = false;
    change(name,
           [&](GameSlotData& record)
           {
               // readFields writes straight into the record. When a page throws, the fields read
               // before it stay applied, and `whole` is false.
               whole = runCommand(log, {UnreadPrefix, " .\n", "", nullptr},
                                  [&] { readFields(record); });
               // This runs before the tell below, so listeners told there already see which fields
               // still hold edits.
               fieldsApplied(whole);
               if (quiet)
               {
                   return;
               }
               if (whole)
               {
                   log.window << toWide("Assignations to slot data done with success !\n");
                   tell({SlotChange::Kind::Step, _("The fields are applied to the slot")});
                   return;
               }
               tell({SlotChange::Kind::Step,
                     unreadableOutcome(_("Not applied: %s cannot be read"),
                                       _("Not applied: a field cannot be read"))});
           });
    return whole;
}

// `trial` is a copy of the slot, so a read that stops part way changes nothing. A failure logs the
// same prefix a failed apply logs.
bool OpenSlot::allFieldsRead(const CommandLog& log) const
{
    GameSlotData trial = slot;
    if (runCommand(log, {UnreadPrefix, " .\n", "", nullptr}, [&] { readFields(trial); }))
    {
        return true;
    }
    // The list comes from each field's verdict, not from where readFields stopped, so every
    // unreadable field is named, not only the first.
    reportUnreadableFields(log);
    return false;
}

std::vector<RangeWarning> OpenSlot::reportRangeWarnings(const CommandLog& log) const
{
    // The slot is passed in, so the warnings are about the record's values, not about the fields'
    // text.
    std::vector<RangeWarning> warnings = gameObjectsPage().rangeWarnings(slot);
    logWarnings(log, warnings);
    return warnings;
}

std::vector<std::string> OpenSlot::unreadableFieldLabels() const
{
    std::vector<std::string> labels;
    // Told on the status line: named as the pages show them.
    const auto collect = [&labels](const FieldPage& page, std::size_t row, const FieldVerdict&)
    { labels.push_back(page.shownLabelOf(row)); };
    // Labels come in tab order, then row order, as eachUnreadable visits them.
    eachUnreadable(pages, collect);
    return labels;
}

wxString OpenSlot::unreadableOutcome(const wxString& naming, const wxString& unnamed) const
{
    const std::vector<std::string> labels = unreadableFieldLabels();
    // With labels, `naming` gets them through listOfNames in place of its %s. With none, for
    // example when the throw came from no field's verdict, `unnamed` is returned.
    return labels.empty() ? unnamed : wxString::Format(naming, listOfNames(labels));
}

void OpenSlot::reportUnreadableFields(const CommandLog& log) const
{
    // Log lines use labelOf, the English label, unlike the status line's shown labels.
    const auto report = [&log](const FieldPage& page, std::size_t row, const FieldVerdict& verdict)
    {
        // For example: "Not saved: '<label>' does not read: <reason> (<explanation>) ." The
        // parenthesis is left out when the explanation is empty.
        std::string line =
            "Not saved: '" + page.labelOf(row) + "' does not read: " + verdict.reason;
        if (!verdict.explanation.empty())
        {
            line += " (" + verdict.explanation + ")";
        }
        log.window << toWide(line + " .\n");
    };
    eachUnreadable(pages, report);
}

void OpenSlot::putPreset(int id, const std::string& name, const CommandLog& log)
{
    // An unknown id gives a preset with a null entry, which is checked inside the command below.
    const Preset preset = presetOf(id);
    runCommand(log,
               {"Error: couldn't put the preset value: ", " .\n", "",
                [&name](const std::exception&)
                { return wxString::Format(_("Not set: %s"), toWide(name)); }},
               [&]
               {
                   // The check throws inside runCommand, so an unknown id is logged and told as
                   // "Not set: <name>" instead of escaping.
                   if (preset.entry == nullptr)
                   {
                       throw std::logic_error("no preset has the command id " + std::to_string(id));
                   }
                   // The step sets only the field's text on the game objects page. The record
                   // parameter is unused, and the step is recorded only when the snapshot differs.
                   change(name,
                          [&](GameSlotData&) {
                              gameObjectsPage().setValue(preset.entry->row,
                                                         static_cast<int>(preset.value));
                          });
               });
}

void OpenSlot::makeCampaignHeader(const TextsBlocks& texts, const std::string& name,
                                  const CommandLog& log)
{
    // The campaign type is checked before change(), so a type other than 0 or 1 makes no step and
    // tells Nothing. A type of 2, for instance, logs a line naming 2.
    if (slot.campaignType != 0 && slot.campaignType != 1)
    {
        reportFailure(log, "Error: bad 'Campaign type' value. Should be equal to '0' or '1' .\n",
                      "the campaign header needs a campaign type of 0 or 1, the slot holds " +
                          std::to_string(slot.campaignType));
        tell(
            {SlotChange::Kind::Nothing, _("No campaign header: the campaign type must be 0 or 1")});
        return;
    }
    change(name,
           [&](GameSlotData& record)
           {
               // A failure is reported inside the step, so change() still finishes. Whatever the
               // record took before the throw stays in the step.
               runCommand(
                   log,
                   {"Error: exception thrown while setting campaign header string: ", " .\n", "",
                    [](const std::exception&)
                    { return _("The campaign header could not be made; the log says why"); }},
                   [&]
                   {
                       // Order matters: the campaign string is built, the date is added to it, and
                       // only then does the field receive it, so the field shows the string with
                       // its date.
                       record.setCampaign(texts);
                       record.addDateToString();
                       headerPage().replaceText(HeaderRow::Campaign, record.campaignInfos);
                   });
               // The field shows the new string unless the command failed before filling it.
               headerPage().rememberShownIf(HeaderRow::Campaign, record.campaignInfos);
           });
}

void OpenSlot::makeScoreHeader(const TextsBlocks& texts, const std::string& name,
                               const CommandLog& log)
{
    change(name,
           [&](GameSlotData& record)
           {
               // There is no precheck here; every failure is reported inside the step, and
               // change() still records what happened before it.
               runCommand(log,
                          {"Error: exception thrown while setting scoreAndCoin header string: ",
                           " .\n", "",
                           [](const std::exception&)
                           { return _("The score header could not be made; the log says why"); }},
                          [&]
                          {
                              record.setScoreAndCoins(texts);
                              const std::size_t row = indexOf(HeaderRow::ScoreAndCoins);
                              // The field is emptied before the empty check. An empty string
                              // therefore leaves the field blank, and the throw is then logged
                              // with the score header outcome.
                              headerPage().eraseTextCtrlContent(row);
                              if (record.scoreAndCoinsInfos.empty())
                              {
                                  throw std::runtime_error(
                                      "Error: the 'scoreAndCoinsInfos' std::string is empty.");
                              }
                              // The text goes into the row emptied above, so the field ends up
                              // holding only the new string.
                              headerPage().appendTextToWidget(record.scoreAndCoinsInfos, row);
                          });
               // The field shows the new string unless the command failed before filling it.
               headerPage().rememberShownIf(HeaderRow::ScoreAndCoins, record.scoreAndCoinsInfos);
           });
}
