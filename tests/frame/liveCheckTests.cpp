// Fields are checked as the player types: the mark and the tooltip must tell
// what "Check current save" would log, in a light and in a dark theme.
#include "frameFixture.h"

#include "fields/colourContrast.h"
#include "fields/fieldVerdict.h"
#include "fileBytes.h"
#include "gameSave/gameSaving.h"
#include "pages/fieldAccessibility.h"
#include "pages/fieldLook.h"
#include "support/wideNarrow.h"

#include <wx/font.h>
#include <wx/settings.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace
{
const std::string CheckError =
    "Error: exception thrown while checking wxTextCtrl value with 'SaveSlotInfos' data: ";
const std::string CheckSuccess = "Checking current data in wxTextCtrl done with success !\n";

// Types `text` into `field` key by key, as the player does: the field is
// emptied, then every character is inserted at the cursor, each a change of
// its own.
void typeKeys(wxTextCtrl* field, const std::string& text)
{
    field->SetValue(wxString());
    for (const wxUniChar character : toWide(text))
    {
        field->WriteText(wxString(character));
    }
}

FieldState shownState(const wxTextCtrl* field)
{
    if (!field->UseBgCol())
    {
        return FieldState::Fine;
    }
    const FieldMarkColours marks = themeFieldMarkColours();
    if (field->GetBackgroundColour() == marks.error)
    {
        return FieldState::Error;
    }
    if (field->GetBackgroundColour() == marks.warning)
    {
        return FieldState::Warning;
    }
    ADD_FAILURE() << "the field's background is neither the theme's nor a mark: "
                  << field->GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX);
    return FieldState::Fine;
}

std::string toolTipOf(const wxTextCtrl* field)
{
    return toNarrow(field->GetToolTipText());
}

Rgb toRgb(const wxColour& colour)
{
    return {colour.Red(), colour.Green(), colour.Blue()};
}

const char* stateName(FieldState state)
{
    switch (state)
    {
    case FieldState::Fine:
        return "fine";
    case FieldState::Warning:
        return "warning";
    case FieldState::Error:
        return "error";
    }
    return "?";
}
} // namespace

class LiveCheck : public FrameTest
{
protected:
    wxTextCtrl* header(std::size_t row) const { return frame->headerPage.textCtrls.at(row); }
    wxTextCtrl* object(std::size_t row) const { return frame->gameObjectsPage.textCtrls.at(row); }
    wxTextCtrl* bonus(std::size_t row) const { return frame->bagBonusesPage.textCtrls.at(row); }

    std::string checkLog()
    {
        const std::size_t mark = logMark();
        choose(CheckCurrentSaveId);
        return logSince(mark);
    }

    // The field's mark and tooltip against what "Check current save" logs
    // with this field as the only one in question.
    void expectShownAsChecked(wxTextCtrl* field, FieldState state, const std::string& explanation)
    {
        EXPECT_EQ(stateName(shownState(field)), std::string(stateName(state)));
        const std::string logged = checkLog();
        if (state == FieldState::Error)
        {
            ASSERT_EQ(logged.rfind(CheckError, 0), 0u) << logged;
            const std::string reason =
                logged.substr(CheckError.size(), logged.size() - CheckError.size() - 3);
            EXPECT_EQ(logged.substr(logged.size() - 3), " .\n");
            // The plain words first, then the word the log shows.
            EXPECT_EQ(toolTipOf(field),
                      "Cannot be read: " + explanation + "\nChecking reports: " + reason);
        }
        else
        {
            EXPECT_EQ(logged.rfind(CheckSuccess, 0), 0u) << logged;
            EXPECT_EQ(toolTipOf(field), explanation);
        }
    }
};

TEST_F(LiveCheck, TypedTextShowsWhatCheckingWouldSay)
{
    const struct
    {
        std::string page;
        std::function<wxTextCtrl*()> field;
        std::string text;
        FieldState state;
        std::string explanation;
    } cases[] = {
        {"Coins", [this] { return object(3); }, "seven", FieldState::Error, "not a whole number"},
        {"Coins", [this] { return object(3); }, "", FieldState::Error, "empty: type a number"},
        {"Coins", [this] { return object(3); }, "4294967296", FieldState::Error,
         "above 4294967295"},
        {"Coins", [this] { return object(3); }, "  7", FieldState::Fine, ""},
        {"Coins", [this] { return object(3); }, "7 apples", FieldState::Warning,
         "reads 7; the rest is ignored"},
        {"Score", [this] { return object(1); }, "4294967296", FieldState::Fine, ""},
        {"Score", [this] { return object(1); }, "18446744073709551616", FieldState::Error,
         "above 18446744073709551615"},
        {"Ball speed", [this] { return object(4); }, "fast", FieldState::Error, "not a number"},
        {"Ball speed", [this] { return object(4); }, "2.5", FieldState::Fine, ""},
        {"header", [this] { return header(0); }, "", FieldState::Error,
         "empty: the game needs a text here"},
        {"header", [this] { return header(1); }, "", FieldState::Error,
         "empty: the game needs a text here"},
        {"header", [this] { return header(1); }, " ", FieldState::Fine, ""},
        {"bonus", [this] { return bonus(2); }, "", FieldState::Error, "empty: type a number"},
        {"bonus", [this] { return bonus(2); }, "seven", FieldState::Error, "not a whole number"},
        {"bonus", [this] { return bonus(5); }, "-4294967296", FieldState::Error,
         "below -4294967295"},
        {"bonus", [this] { return bonus(5); }, "-1", FieldState::Warning,
         "-1 is stored as 4294967295"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.page + " '" + c.text + "'");
        wxTextCtrl* field = c.field();
        const wxString before = field->GetValue();
        typeKeys(field, c.text);
        EXPECT_EQ(text(field), c.text);
        expectShownAsChecked(field, c.state, c.explanation);
        // Back to a value that reads cleanly: the mark and the tooltip go.
        typeKeys(field, toNarrow(before));
        EXPECT_EQ(stateName(shownState(field)), std::string("fine"));
        EXPECT_EQ(field->GetToolTip(), nullptr);
    }
}

TEST_F(LiveCheck, ValuesTheGameDoesNotUseWarnAndCheckingNamesThem)
{
    typeKeys(object(2), "3");
    EXPECT_EQ(stateName(shownState(object(2))), std::string("warning"));
    EXPECT_EQ(toolTipOf(object(2)),
              "3 is not a value the game uses\nthe game uses 0 easy, 1 medium, 2 hard");
    EXPECT_EQ(checkLog(), CheckSuccess + "Warning: Skill level: 3 is not a value the game uses; "
                                         "the game uses 0 easy, 1 medium, 2 hard .\n");

    // One line per field, in row order, after the fixed line, also when the
    // check fails; the failure is still the first failing field.
    typeKeys(object(8), "3");
    typeKeys(object(0), "2");
    typeKeys(object(6), "seven");
    EXPECT_EQ(checkLog(),
              CheckError + "stoul .\n" +
                  "Warning: Campaign type: 2 is not a value the game uses; the game uses 0 with "
                  "shop, 1 without shop .\n" +
                  "Warning: Skill level: 3 is not a value the game uses; the game uses 0 easy, 1 "
                  "medium, 2 hard .\n" +
                  "Warning: Rim count: 3 is not a value the game uses; the game uses -1 no rim, 0 "
                  "one rim, 1 two rims, 2 three rims .\n");

    // "Set slot infos before saving" keeps its one line, and the value is stored.
    typeKeys(object(6), "6");
    const std::size_t mark = logMark();
    choose(SetSlotInfosId);
    EXPECT_EQ(logSince(mark), "Assignations to slot data done with success !\n");
    EXPECT_EQ(frame->slotData.slot.skillLevel, 3u);
    EXPECT_EQ(frame->slotData.slot.rimCount, 3);

    // Values the game uses, whatever way they are written, warn no more.
    typeKeys(object(8), "4294967295");
    EXPECT_EQ(stateName(shownState(object(8))), std::string("fine"));
    typeKeys(object(2), "2");
    typeKeys(object(0), "1");
    EXPECT_EQ(checkLog(), CheckSuccess);
}

// What the entry itself shows beside the colour, read through GTK and its
// accessibility interface as a screen reader reads it.
TEST_F(LiveCheck, ErrorsAndWarningsShowAnIconAndReachAssistiveTechnology)
{
    const struct
    {
        const char* text;
        const char* icon;
        std::vector<std::string> iconNames;
        bool invalid;
        std::string description;
    } cases[] = {
        {"seven",
         "dialog-error",
         {"Error"},
         true,
         "Cannot be read: not a whole number\nChecking reports: stoul"},
        {"",
         "dialog-error",
         {"Error"},
         true,
         "Cannot be read: empty: type a number\nChecking reports: wxTextCtrl of is empty."},
        {"3",
         "dialog-warning",
         {"Warning"},
         false,
         "3 is not a value the game uses\nthe game uses 0 easy, 1 medium, 2 hard"},
        {"4294967296",
         "dialog-error",
         {"Error"},
         true,
         "Cannot be read: above 4294967295\nChecking reports: stoul"},
        {"2 apples", "dialog-warning", {"Warning"}, false, "reads 2; the rest is ignored"},
        {"1", "", {}, false, ""},
    };
    wxTextCtrl* const skill = object(2);
    // A field that never held a mark shows none, and is named by its label.
    NativeFieldState native = nativeFieldState(skill);
    EXPECT_EQ(native.iconName, "");
    EXPECT_FALSE(native.invalidEntry);
    EXPECT_EQ(native.name, "Skill level");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        typeKeys(skill, c.text);
        native = nativeFieldState(skill);
        EXPECT_EQ(native.iconName, c.icon);
        // The icon is named by what it means, not by its picture's name.
        EXPECT_EQ(native.iconNames, c.iconNames);
        EXPECT_EQ(native.invalidEntry, c.invalid);
        EXPECT_EQ(native.description, c.description);
        EXPECT_EQ(native.description, toolTipOf(skill));
        EXPECT_EQ(native.name, "Skill level");
    }
    // From error straight to warning and back to fine: nothing is left over.
    typeKeys(skill, "x");
    typeKeys(skill, "9");
    native = nativeFieldState(skill);
    EXPECT_EQ(native.iconName, "dialog-warning");
    EXPECT_EQ(native.iconNames, std::vector<std::string>{"Warning"});
    EXPECT_FALSE(native.invalidEntry);
    typeKeys(skill, "2");
    native = nativeFieldState(skill);
    EXPECT_EQ(native.iconName, "");
    EXPECT_TRUE(native.iconNames.empty());
    EXPECT_FALSE(native.invalidEntry);
    EXPECT_EQ(native.description, "");
}

// A field whose text does not say what it stores warns in words, for the eye
// and for assistive technology: a minus sign that wraps, text after the
// number, and the negative number an unsigned row shows for a large value.
TEST_F(LiveCheck, AFieldSaysWhatItStoresWhenItsTextDoesNot)
{
    const struct
    {
        std::function<wxTextCtrl*()> field;
        std::string text;
        std::string words;
    } typed[] = {
        {[this] { return object(3); }, "-5", "-5 is stored as 4294967291"},
        {[this] { return object(3); }, "1ab", "reads 1; the rest is ignored"},
        {[this] { return object(3); }, "-5 coins",
         "-5 is stored as 4294967291\nreads 4294967291; the rest is ignored"},
        {[this] { return object(1); }, "-5", "-5 is stored as 18446744073709551611"},
        {[this] { return object(4); }, "2.5 m/s", "reads 2.500000; the rest is ignored"},
        {[this] { return object(2); }, "-1",
         "4294967295 is not a value the game uses\nthe game uses 0 easy, 1 medium, 2 hard\n"
         "-1 is stored as 4294967295"},
        {[this] { return bonus(1); }, "-2", "-2 is stored as 4294967294"},
    };
    for (const auto& c : typed)
    {
        SCOPED_TRACE("'" + c.text + "'");
        wxTextCtrl* field = c.field();
        typeKeys(field, c.text);
        EXPECT_EQ(stateName(shownState(field)), std::string("warning"));
        EXPECT_EQ(toolTipOf(field), c.words);
        const NativeFieldState native = nativeFieldState(field);
        EXPECT_EQ(native.iconName, "dialog-warning");
        EXPECT_FALSE(native.invalidEntry);
        EXPECT_EQ(native.description, c.words);
        // The text stays as typed: the reading rules are unchanged.
        EXPECT_EQ(text(field), c.text);
        typeKeys(field, "0");
        EXPECT_EQ(stateName(shownState(field)), std::string("fine"));
        EXPECT_EQ(nativeFieldState(field).description, "");
    }

    // A slot holding 4000000000 coins shows -294967296, as always, and says what it holds.
    GameSlotData large;
    large.objectValue3 = 4000000000u;
    const std::filesystem::path file = tempRoot / "large.save";
    writeBytes(file, gameSaving::encodeSlot(large));
    frame->commands.load(file.string());
    wxTextCtrl* coins = object(3);
    ASSERT_EQ(text(coins), "-294967296");
    EXPECT_EQ(stateName(shownState(coins)), std::string("warning"));
    EXPECT_EQ(toolTipOf(coins), "the slot holds 4000000000");
    EXPECT_EQ(nativeFieldState(coins).description, "the slot holds 4000000000");
    // Typed, the same kind of text is a minus sign that wraps.
    typeKeys(coins, "-5");
    EXPECT_EQ(toolTipOf(coins), "-5 is stored as 4294967291");
    typeKeys(coins, "-294967296");
    EXPECT_EQ(toolTipOf(coins), "the slot holds 4000000000");
    // Applied, the field shows the slot's value and says so.
    typeKeys(coins, "-5");
    choose(SetSlotInfosId);
    EXPECT_EQ(frame->slotData.slot.objectValue3, 4294967291u);
    EXPECT_EQ(toolTipOf(coins), "the slot holds 4294967291");
}

TEST_F(LiveCheck, PresetsAndLoadsLeaveCleanFields)
{
    typeKeys(object(2), "seven");
    typeKeys(object(5), "9");
    typeKeys(object(3), "");
    typeKeys(header(0), "");
    choose(SkillHardId);
    EXPECT_EQ(stateName(shownState(object(2))), std::string("fine"));
    EXPECT_EQ(object(2)->GetToolTip(), nullptr);
    choose(LargeRacketId);
    EXPECT_EQ(stateName(shownState(object(5))), std::string("fine"));

    frame->commands.load(copySample("gameInProgress.save").string());
    for (wxTextCtrl* field : {object(3), header(0)})
    {
        EXPECT_EQ(stateName(shownState(field)), std::string("fine"));
        EXPECT_EQ(field->GetToolTip(), nullptr);
        const NativeFieldState native = nativeFieldState(field);
        EXPECT_EQ(native.iconName, "");
        EXPECT_FALSE(native.invalidEntry);
        EXPECT_EQ(native.description, "");
    }
}

TEST_F(LiveCheck, CheckingWhileTypingLeavesTextAndCursorAlone)
{
    wxTextCtrl* field = object(3);
    typeKeys(field, "12");
    field->SetInsertionPoint(1);
    field->WriteText("x");
    EXPECT_EQ(text(field), "1x2");
    EXPECT_EQ(field->GetInsertionPoint(), 2);
    EXPECT_EQ(toolTipOf(field), "reads 1; the rest is ignored");

    field->SetInsertionPoint(0);
    field->WriteText("a");
    EXPECT_EQ(text(field), "a1x2");
    EXPECT_EQ(field->GetInsertionPoint(), 1);
    EXPECT_EQ(stateName(shownState(field)), std::string("error"));

    field->SetSelection(1, 3);
    field->WriteText("");
    long from = 0;
    long to = 0;
    field->GetSelection(&from, &to);
    EXPECT_EQ(text(field), "a1x2");
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 3);
}

namespace
{
bool shownBold(const wxTextCtrl* field)
{
    return field->GetFont().GetWeight() >= wxFONTWEIGHT_BOLD;
}

// Every field of every page shows in bold exactly when its page's state holds
// it as edited.
void expectEditedMarksFollowTheState(const MyFrame& frame)
{
    const struct
    {
        const char* page;
        const std::vector<wxTextCtrl*>& fields;
        const ShownTexts& shown;
    } pages[] = {
        {"header", frame.headerPage.textCtrls, frame.headerPage.shown},
        {"game objects", frame.gameObjectsPage.textCtrls, frame.gameObjectsPage.shown},
        {"bag bonuses", frame.bagBonusesPage.textCtrls, frame.bagBonusesPage.shown},
    };
    for (const auto& page : pages)
    {
        for (std::size_t row = 0; row < page.fields.size(); ++row)
        {
            EXPECT_EQ(shownBold(page.fields[row]), page.shown.edited(row))
                << page.page << " row " << row;
        }
    }
}
} // namespace

TEST_F(LiveCheck, EditedFieldsAreBoldUntilAppliedOrRefilled)
{
    expectEditedMarksFollowTheState(*frame);
    EXPECT_FALSE(shownBold(object(3)));

    const std::string coins = text(object(3));
    typeKeys(object(3), "seven");
    typeKeys(header(0), "my campaign");
    typeKeys(bonus(4), "12");
    EXPECT_TRUE(shownBold(object(3)));
    EXPECT_TRUE(shownBold(header(0)));
    EXPECT_TRUE(shownBold(bonus(4)));
    expectEditedMarksFollowTheState(*frame);

    // The slot's own text typed back is no edit.
    typeKeys(object(3), coins);
    EXPECT_FALSE(shownBold(object(3)));

    // A preset is an edit until it is applied; the new game's skill is medium.
    choose(SkillMediumId);
    EXPECT_FALSE(shownBold(object(2)));
    choose(SkillHardId);
    EXPECT_TRUE(shownBold(object(2)));
    expectEditedMarksFollowTheState(*frame);

    // Applying puts every field into the slot.
    choose(SetSlotInfosId);
    for (wxTextCtrl* field : {object(2), header(0), bonus(4)})
    {
        EXPECT_FALSE(shownBold(field));
    }
    expectEditedMarksFollowTheState(*frame);

    // A header command puts its string into the slot and its field.
    typeKeys(header(1), "old score");
    EXPECT_TRUE(shownBold(header(1)));
    choose(ScoreHeaderId);
    EXPECT_FALSE(shownBold(header(1)));

    // Loading refills every field from the new slot.
    typeKeys(object(5), "1");
    typeKeys(bonus(0), "seven");
    frame->commands.load(copySample("gameInProgress.save").string());
    for (wxTextCtrl* field : {object(5), bonus(0)})
    {
        EXPECT_FALSE(shownBold(field));
    }
    expectEditedMarksFollowTheState(*frame);
}

TEST_F(LiveCheck, ANewThemeRedrawsTheMarks)
{
    typeKeys(object(3), "seven");
    typeKeys(bonus(1), "");
    typeKeys(object(2), "3");
    // Marks left from a theme that is gone.
    for (wxTextCtrl* field : {object(3), bonus(1), object(2)})
    {
        field->SetBackgroundColour(wxColour(1, 2, 3));
    }
    wxSysColourChangedEvent themeChanged;
    frame->ProcessWindowEvent(themeChanged);
    EXPECT_EQ(stateName(shownState(object(3))), std::string("error"));
    EXPECT_EQ(stateName(shownState(bonus(1))), std::string("error"));
    EXPECT_EQ(stateName(shownState(object(2))), std::string("warning"));
    EXPECT_EQ(stateName(shownState(object(4))), std::string("fine"));
}

// Also run with GTK_THEME=Adwaita:dark (a test of its own in CTest).
TEST_F(LiveCheck, MarksKeepTheTextReadableInTheCurrentTheme)
{
    const char* theme = std::getenv("GTK_THEME");
    const bool darkAsked =
        theme != nullptr && std::string(theme).find(":dark") != std::string::npos;
    EXPECT_EQ(wxSystemSettings::GetAppearance().IsUsingDarkBackground(), darkAsked)
        << "the theme asked for is not the one in use";

    typeKeys(object(3), "seven");
    typeKeys(object(2), "3");
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour textColour = object(3)->GetForegroundColour();
    for (wxTextCtrl* field : {object(3), object(2)})
    {
        const Rgb marked = toRgb(field->GetBackgroundColour());
        const double textContrast = contrastRatio(toRgb(textColour), marked);
        const double distance = colourDistance(marked, toRgb(background));
        const double backgroundContrast = contrastRatio(marked, toRgb(background));
        std::cout << (darkAsked ? "dark" : "light") << " theme, " << stateName(shownState(field))
                  << " mark "
                  << toNarrow(field->GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX))
                  << " on field " << toNarrow(background.GetAsString(wxC2S_HTML_SYNTAX))
                  << " with text " << toNarrow(textColour.GetAsString(wxC2S_HTML_SYNTAX))
                  << ": text contrast " << textContrast << ":1, against the field "
                  << backgroundContrast << ":1, colour distance " << distance << "\n";
        EXPECT_GE(textContrast, MinimumTextContrast);
        EXPECT_GE(distance, 20.0);
    }
    EXPECT_GE(colourDistance(toRgb(object(3)->GetBackgroundColour()),
                             toRgb(object(2)->GetBackgroundColour())),
              15.0);
}

TEST_F(LiveCheck, ShowingARecordRestylesOnlyTheFieldsWhoseLookChanges)
{
    const std::string sample = copySample("gameInProgress.save").string();
    frame->commands.load(sample);
    // The window hears of typing, not of the pages filling their fields.
    unsigned textEvents = 0;
    frame->Bind(wxEVT_TEXT,
                [this, &textEvents](wxCommandEvent& event)
                {
                    if (event.GetEventObject() != frame->logWindow)
                    {
                        ++textEvents;
                    }
                    event.Skip();
                });

    // Each field ends as it looked; one that shows its text already keeps
    // its insertion point.
    object(4)->SetInsertionPoint(1);
    std::size_t before = fieldRestyleCount();
    frame->commands.load(sample);
    EXPECT_EQ(fieldRestyleCount() - before, 0u);
    EXPECT_EQ(textEvents, 0u);
    EXPECT_EQ(object(4)->GetInsertionPoint(), 1);

    // A field in error and bold goes back to the theme's background and weight:
    // two changes of look, and none for the fields around it.
    typeKeys(object(3), "seven");
    EXPECT_GT(textEvents, 0u);
    ASSERT_EQ(stateName(shownState(object(3))), std::string("error"));
    textEvents = 0;
    before = fieldRestyleCount();
    frame->commands.load(sample);
    EXPECT_EQ(fieldRestyleCount() - before, 2u);
    EXPECT_EQ(textEvents, 0u);
    EXPECT_EQ(stateName(shownState(object(3))), std::string("fine"));
    expectEditedMarksFollowTheState(*frame);
}
