// Run by translations.sh in two languages: under the C locale, and under a
// French locale it generated. TRANSLATION_LANGUAGE says which ("en" or "fr");
// LOG_OUTPUT names the file the scripted session's log is written to, so
// that the script can compare the two logs byte for byte.
#include "app/translations.h"
#include "dialogAnswers.h"
#include "fields/gameObjectRows.h"
#include "frame/compareWindow.h"
#include "frame/statusLine.h"
#include "frameFixture.h"
#include "pages/fieldAccessibility.h"
#include "support/wideNarrow.h"

#include <wx/menu.h>
#include <wx/translation.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool french()
{
    return environment("TRANSLATION_LANGUAGE") == "fr";
}

// The English text, or the French one when the test runs in French.
std::string expected(const std::string& english, const std::string& inFrench)
{
    return french() ? inFrench : english;
}

std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

// Answers the unsaved-work question and keeps what it said.
class ReadQuestion : public wxExpectModalBase<wxMessageDialog>
{
public:
    ReadQuestion(std::string& said, int answer) : said(said), answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        said = utf8(dialog->GetTitle()) + "|" + utf8(dialog->GetMessage()) + "|" +
               utf8(dialog->GetYesLabel()) + "|" + utf8(dialog->GetNoLabel()) + "|" +
               utf8(dialog->GetCancelLabel());
        return answer;
    }

private:
    std::string& said;
    int answer;
};

class TranslatedWindow : public FrameTest
{
protected:
    void SetUp() override
    {
        const std::string language = environment("TRANSLATION_LANGUAGE");
        ASSERT_TRUE(language == "en" || language == "fr")
            << "TRANSLATION_LANGUAGE is '" << language << "', not en or fr";
        // The build tree's catalogs, as the editor run from there finds them.
        startTranslations({BUILD_LOCALE_DIR});
        FrameTest::SetUp();
    }

    void TearDown() override
    {
        FrameTest::TearDown();
        wxTranslations::Set(nullptr);
    }

    std::string itemLabel(const wxMenuItem* item) const { return utf8(item->GetItemLabelText()); }
};
} // namespace

TEST_F(TranslatedWindow, TheAddedMenusTheTitleAndTheCloseQuestionSpeakTheLanguage)
{
    const wxMenuBar* bar = frame->GetMenuBar();
    const MenuBar& menus = frame->menuBar;
    const struct
    {
        std::string shown;
        std::string english;
        std::string inFrench;
    } texts[] = {
        // The menus and items added beside the fixed ones.
        {utf8(bar->GetMenuLabelText(3)), "Edit", "Édition"},
        {itemLabel(menus.undoItem), "Undo", "Annuler"},
        {itemLabel(menus.redoItem), "Redo", "Rétablir"},
        {itemLabel(menus.saveItem), "Save", "Enregistrer"},
        {itemLabel(menus.restoreBackupItem), "Restore a backup", "Restaurer une copie de secours"},
        // The fixed ones are English under the C locale, as they always were.
        {utf8(bar->GetMenuLabelText(0)), "Saves", "Sauvegardes"},
        {itemLabel(menus.setSlotInfosItem), "Set slot infos before saving",
         "Appliquer les valeurs avant d'enregistrer"},
        {itemLabel(menus.largeRacketItem), "LargeRacket", "Grande raquette"},
        {itemLabel(menus.rimItems.at(0)), "No rim at all", "Aucun bord"},
        {utf8(frame->GetTitle()), "Saves editor", "Éditeur de sauvegardes"},
    };
    for (const auto& text : texts)
    {
        EXPECT_EQ(text.shown, expected(text.english, text.inFrench));
    }

    frame->gameObjectsPage.textCtrls.at(3)->SetValue("999");
    std::string said;
    bool closes = true;
    wxTEST_DIALOG(closes = frame->Close(), ReadQuestion(said, wxID_CANCEL));
    // The GTK dialog gives its buttons' mnemonics as GTK writes them ("_").
    EXPECT_FALSE(closes);
    EXPECT_EQ(
        said,
        expected(
            "Unsaved changes|The slot holds changes that are not saved in any file.\n\n"
            "Save applies the edited fields to the slot, as \"Set slot infos before "
            "saving\" does, and writes it to the file it came from (with no file open "
            "yet, it asks where). Discard drops the changes.|_Save|_Discard|_Cancel",
            "Modifications non enregistrées|L'emplacement contient des modifications "
            "qui ne sont enregistrées dans aucun fichier.\n\n«\u00a0Enregistrer\u00a0» applique "
            "les champs modifiés à l'emplacement, comme le fait «\u00a0Appliquer les valeurs "
            "avant d'enregistrer\u00a0», et l'écrit dans le fichier d'où il vient (si aucun "
            "fichier n'est encore ouvert, il demande où). «\u00a0Abandonner\u00a0» jette les "
            "modifications.|_Enregistrer|_Abandonner|A_nnuler"));
    // The Edit menu's words are translated, and so is the step's name: the
    // field's label as the page shows it, from the language's texts file.
    frame->openSlot.endTyping();
    EXPECT_EQ(itemLabel(menus.undoItem), expected("Undo Coins", "Annuler\u00a0: Pièces"));
}

// The pages' labels come from the texts files of the language, beside the
// English ones; the compare window's rows and the fields' accessible names
// follow them, a field no page shows included. The log still names the
// fields in English (the session's log is compared across the languages).
TEST_F(TranslatedWindow, ThePagesLabelsAndTheCompareRowsSpeakTheLanguage)
{
    const struct
    {
        const FieldPage* page;
        std::size_t row;
        std::string english;
        std::string inFrench;
    } labels[] = {
        {&frame->headerPage, 0, "Campaign and date", "Campagne et date"},
        {&frame->gameObjectsPage, 2, "Skill level", "Difficulté"},
        {&frame->gameObjectsPage, 8, "Rim count", "Nombre de bords"},
        {&frame->bagBonusesPage, 5, "Laser racket", "Raquette laser"},
    };
    for (const auto& label : labels)
    {
        SCOPED_TRACE(label.english);
        EXPECT_EQ(utf8(label.page->staticTexts.at(label.row)->GetLabel()),
                  expected(label.english, label.inFrench));
        EXPECT_EQ(nativeFieldState(label.page->textCtrls.at(label.row)).name,
                  expected(label.english, label.inFrench));
        EXPECT_EQ(label.page->labelOf(label.row), label.english);
    }

    const fs::path slot = copySample("gameInProgress.save");
    frame->commands.load(slot.string());
    frame->views.openCompareWindow();
    CompareWindow* const window = frame->views.openedCompareWindow();
    ASSERT_NE(window, nullptr);
    std::vector<std::string> rows;
    for (unsigned item = 0; item < static_cast<unsigned>(window->rows->GetItemCount()); ++item)
    {
        rows.push_back(utf8(window->rows->GetTextValue(item, 0)));
    }
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0], expected("Leading value", "Valeur de tête"));
    EXPECT_EQ(rows[1], expected("Campaign type", "Type de campagne"));
    EXPECT_EQ(rows[2], expected("Skill level", "Difficulté"));
    window->Destroy();
}

// The status line says the outcome in the language; the log keeps its words.
TEST_F(TranslatedWindow, TheStatusLineSpeaksTheLanguage)
{
    const fs::path slot = copySample("gameInProgress.save");
    frame->commands.load(slot.string());
    EXPECT_EQ(utf8(frame->statusLine->GetLabel()),
              expected("Loaded gameInProgress.save", "gameInProgress.save chargé"));
    choose(SaveId);
    EXPECT_EQ(utf8(frame->statusLine->GetLabel()),
              expected("Saved gameInProgress.save; the former file is kept as a backup",
                       "gameInProgress.save enregistré\u202f; l'ancien fichier est conservé en "
                       "copie de secours"));
    frame->gameObjectsPage.textCtrls.at(3)->SetValue("seven");
    const std::size_t mark = logMark();
    choose(SaveId);
    EXPECT_EQ(utf8(frame->statusLine->GetLabel()),
              expected("Not saved: Coins cannot be read",
                       "Non enregistré\u00a0: Pièces ne peut pas être lu"));
    EXPECT_EQ(logSince(mark).rfind("Error: exception thrown while processing assignation", 0), 0u)
        << logSince(mark);
}

// Every command that logs, with the outcomes that differ: the log it leaves
// is compared across the languages by the script.
TEST_F(TranslatedWindow, TheLogOfASessionIsWrittenForTheComparison)
{
    const std::string output = environment("LOG_OUTPUT");
    ASSERT_FALSE(output.empty()) << "LOG_OUTPUT names no file";
    const fs::path slot = copySample("gameInProgress.save");
    frame->commands.load(slot.string());
    const int commands[] = {SkillHardId,
                            LargeRacketId,
                            NoRimId + 2,
                            CampaignWithoutShopId,
                            CampaignHeaderId,
                            ScoreHeaderId,
                            CheckCurrentSaveId,
                            SetSlotInfosId,
                            SaveId,
                            UndoId,
                            RedoId};
    for (const int command : commands)
    {
        choose(command);
    }
    // A real number, read and shown back the C way in every language.
    frame->gameObjectsPage.textCtrls.at(static_cast<std::size_t>(GameObjectRow::ObjectValue4))
        ->SetValue("1.5");
    choose(SetSlotInfosId);
    // Fields that do not read: checked, applied, saved.
    frame->gameObjectsPage.textCtrls.at(1)->SetValue("12x");
    frame->bagBonusesPage.textCtrls.at(0)->SetValue("");
    for (const int command : {CheckCurrentSaveId, SetSlotInfosId, SaveId})
    {
        choose(command);
    }
    frame->commands.load((tempRoot / "missing.save").string());
    std::string log = toNarrow(frame->logWindow->GetValue());
    // The temporary folder, and with it the backups folder's hash, differs
    // from run to run, and the backup's name is the time of the save.
    for (std::size_t at = log.find(tempRoot.string()); at != std::string::npos;
         at = log.find(tempRoot.string(), at))
    {
        log.replace(at, tempRoot.string().size(), "TEMP");
    }
    log = std::regex_replace(log, std::regex("gameInProgress\\.save-[0-9a-f]+/[0-9_-]+\\.save"),
                             "BACKUP");
    // The campaign header carries the minute it was made.
    log = std::regex_replace(log, std::regex(" - [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}"),
                             " - DATE");
    // What the pages show after the session belongs to the comparison too.
    for (const std::vector<wxTextCtrl*>* fields :
         {&frame->headerPage.textCtrls, &frame->gameObjectsPage.textCtrls,
          &frame->bagBonusesPage.textCtrls})
    {
        for (wxTextCtrl* field : *fields)
        {
            log += "field: " + text(field) + "\n";
        }
    }
    std::ofstream(output, std::ios::binary) << log;
    EXPECT_NE(log.find("Error"), std::string::npos) << "the session logged no failure:\n" << log;
}
