#include "frame/myFrame.h"

#include "frame/menuMnemonics.h"
#include "frame/runCommand.h"
#include "frame/statusLine.h"
#include "frame/windowQuestions.h"

#include "app/appStartData.h"
#include "saves/commandLog.h"
#include "saves/gameSavePath.h"
#include "slotFiles/slotBackups.h"
#include "support/wideNarrow.h"

#include <wx/infobar.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/wupdlock.h>

#include <exception>
#include <functional>
#include <memory>

MyFrame::MyFrame(AppStartData& startData)
    : wxFrame(nullptr, wxID_ANY, wxGetTranslation(FrameTitle), wxDefaultPosition, wxSize(1024, 768),
              wxDEFAULT_FRAME_STYLE, wxFrameNameStr),
      menuBar(),
      notebook(new wxNotebook(this, wxID_ANY, wxPoint(-1, -1), wxSize(1024, 768), 0, "notebook")),
      logWindow(new wxTextCtrl(this, wxID_ANY, "Log window\n", wxPoint(-1, -1), wxSize(1024, 256),
                               wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator,
                               wxTextCtrlNameStr)),
      mainSizer(new wxBoxSizer(wxVERTICAL)),
      headerPage(notebook,
                 AppStartData::shownTexts(startData.translatedHeadersTexts, startData.headersTexts),
                 PageRows::WhenNeeded),
      gameObjectsPage(notebook,
                      AppStartData::shownTexts(startData.translatedGameObjectsTexts,
                                               startData.gameObjectsTexts),
                      PageRows::WhenNeeded),
      bagBonusesPage(
          notebook,
          AppStartData::shownTexts(startData.translatedBagBonusesTexts, startData.bagBonusesTexts),
          PageRows::WhenNeeded),
      slotData(), prefPathFinder(startData.prefPathFinder),
      campaignTexts(
          startData.logFiles.errorLog,
          getCampaignLocaleTextsFile(startData.campaignLanguage, "1player_saveAndLoad.txt"), 9),
      gameSavesPath(getGameSavesPath(prefPathFinder)), statusLine(new StatusLine(this)),
      openSlot(slotData.slot, pages(),
               backupsFolderIn(std::filesystem::path(toNarrow(prefPathFinder.getPath())))),
      commands(openSlot, menuBar,
               CommandReporter(*logWindow, startData.logFiles.errorLog, *statusLine),
               std::make_unique<WindowQuestions>(*this, gameSavesPath), prefPathFinder),
      views(*this, openSlot, menuBar, commands.reporter(),
            {[this](const std::filesystem::path& path) { showReloadBar(path); },
             [this](const std::filesystem::path& path) { showGoneBar(path); },
             [this] { dismissChangedFileBar(); }, nullptr, nullptr},
            gameSavesPath)
{
    // The log names the fields in English whatever the pages show.
    headerPage.keepLogLabels(startData.headersTexts);
    gameObjectsPage.keepLogLabels(startData.gameObjectsTexts);
    bagBonusesPage.keepLogLabels(startData.bagBonusesTexts);
    mainSizer->Add(notebook, 1, wxEXPAND, 0);
    mainSizer->Add(logWindow, 0, wxEXPAND, 0);
    mainSizer->Add(statusLine, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT));
    nameForScreenReaders(logWindow, _("Log"));
    nameQuestionsForScreenReaders();
    SetSizer(mainSizer);
    SetMenuBar(menuBar.bar);
    bindMenuBar();
    giveMnemonics(menuBar.bar);
    // The marks of the fields are drawn from the theme's colours: a new theme
    // needs new marks, or light tints would stay behind light text.
    Bind(wxEVT_SYS_COLOUR_CHANGED,
         [this](wxSysColourChangedEvent& event)
         {
             for (FieldPage* page : pages())
             {
                 page->showAllMarks();
             }
             event.Skip();
         });
    {
        // A multi-line field lays its text out again at each append; frozen,
        // once, when it thaws.
        const wxWindowUpdateLocker frozen(logWindow);
        logPrefPathStatus();
        atStartLogging(startData);
    }
    setWidgetsWithLoadedSlot();
    // The first page's fields are made now, with the fresh record's text;
    // the pages behind it wait for the first frame (see below).
    headerPage.ensureBuilt();

    openSlot.reportListenerFailuresWith(
        [this]
        {
            reportCurrentFailure(commands.reporter().log(), nullptr,
                                 {"Error: the window failed to follow a change of the slot: ", "\n",
                                  "while telling the open slot's views", nullptr});
        });
    // The fresh slot as shown is where the history starts.
    openSlot.startHistory();
    // A field's text event reaches the frame after its page has seen it.
    Bind(wxEVT_TEXT,
         [this](wxCommandEvent& event)
         {
             event.Skip();
             if (event.GetEventObject() != logWindow)
             {
                 openSlot.fieldTyped(dynamic_cast<const wxTextCtrl*>(event.GetEventObject()));
             }
         });
    openSlot.followTyping();
    // The pages behind the first tab make their fields right after the
    // first frame, or as soon as anything needs them (a slot or a preset
    // before then, their tab chosen at once).
    notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING,
                   [this](wxBookCtrlEvent& event)
                   {
                       for (FieldPage* page : pages())
                       {
                           if (page->window() == notebook->GetPage(event.GetSelection()))
                           {
                               page->ensureBuilt();
                           }
                       }
                       event.Skip();
                   });
    CallAfter(
        [this]
        {
            for (FieldPage* page : pages())
            {
                page->ensureBuilt();
            }
        });
    connectToDesktop();
}

// Out of line: the views' and commands' types are complete here.
MyFrame::~MyFrame() = default;

wxInfoBar* MyFrame::changedFileBar()
{
    if (changedFileBarWindow == nullptr)
    {
        // Created hidden: the window's layout changes only when it shows.
        // Its buttons come with the message that offers them (showReloadBar).
        changedFileBarWindow = new wxInfoBar(this);
        changedFileBarWindow->Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&)
            {
                changedFileBarWindow->Dismiss();
                commands.reloadChangedFile();
            },
            ReloadChangedFileId);
        // The bar stays: Reload is still on offer after the comparison.
        changedFileBarWindow->Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { views.openCompareWindow(); },
            CompareChangedFileId);
        mainSizer->Insert(0, changedFileBarWindow, wxSizerFlags().Expand());
    }
    return changedFileBarWindow;
}

void MyFrame::logPrefPathStatus()
{
    if (!logWindow)
    {
        return;
    }
    if (prefPathFinder)
    {
        *logWindow << toWide("Pref path was found: '") << prefPathFinder.getPath()
                   << toWide("' \n");
    }
    else
    {
        *logWindow << toWide("Pref path not found, because: ") << prefPathFinder.getError()
                   << toWide(" \n");
    }
}

void MyFrame::atStartLogging(const AppStartData& startData)
{
    if (!logWindow)
    {
        return;
    }
    const struct
    {
        const char* label;
        const TextsBlocks& texts;
    } statuses[] = {
        {"Save headers texts loading status: ", startData.headersTexts},
        {"Game objects texts loading status: ", startData.gameObjectsTexts},
        {"Bag bonuses texts loading status: ", startData.bagBonusesTexts},
    };
    for (const auto& status : statuses)
    {
        *logWindow << toWide(status.label) << static_cast<int>(static_cast<bool>(status.texts))
                   << toWide(" \n");
    }
}

void MyFrame::setWidgetsWithLoadedSlot()
{
    openSlot.showRecord(commands.reporter().log());
}

void MyFrame::bindMenuBar()
{
    Bind(wxEVT_MENU, &MyFrame::loadFromFileDialog, this, LoadGameSaveId);
    Bind(wxEVT_MENU, &MyFrame::saveToFileDialog, this, SaveGameSaveId);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { checkTextCtrlValues(); }, CheckCurrentSaveId);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { setCurrentValuesToSlot(); }, SetSlotInfosId);
    Bind(wxEVT_MENU, &MyFrame::bindSkillLevelMenu, this, SkillEasyId, SkillHardId);
    Bind(wxEVT_MENU, &MyFrame::bindCampaignType, this, CampaignWithShopId, CampaignWithoutShopId);
    Bind(wxEVT_MENU, &MyFrame::bindRacketSize, this, SmallRacketId, LargeRacketId);
    Bind(wxEVT_MENU, &MyFrame::bindRimSize, this, NoRimId, ThreeRimsId);
    Bind(wxEVT_MENU, &MyFrame::bindCampaignHeaderMenu, this, CampaignHeaderId);
    Bind(wxEVT_MENU, &MyFrame::bindScoreHeaderMenu, this, ScoreHeaderId);
    // The commands that need an open slot; the shortcut of such a greyed item
    // does nothing either.
    const auto bindSlotCommand = [this](int id, const std::function<void()>& command)
    {
        Bind(
            wxEVT_MENU,
            [this, id, command](wxCommandEvent&)
            {
                if (views.canAct(id))
                {
                    command();
                }
            },
            id);
    };
    bindSlotCommand(RestoreBackupId, [this] { commands.restoreBackup(); });
    // Ctrl+S with no slot open is the save dialog's, as for a new document.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { commands.save(); }, SaveId);
    bindSlotCommand(CompareId, [this] { views.openCompareWindow(); });
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        {
            const bool could = openSlot.canUndo();
            const wxString name = toWide(openSlot.undoName());
            openSlot.undo();
            if (could)
            {
                commands.reporter().tell(wxString::Format(_("Undone: %s"), name));
            }
        },
        UndoId);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        {
            const bool could = openSlot.canRedo();
            const wxString name = toWide(openSlot.redoName());
            openSlot.redo();
            if (could)
            {
                commands.reporter().tell(wxString::Format(_("Redone: %s"), name));
            }
        },
        RedoId);
}
