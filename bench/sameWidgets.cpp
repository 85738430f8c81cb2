// The floor of the editor's own window: its widget tree and nothing else.
// The same menus and items (MenuBar), the notebook with the three pages'
// labels and fields at the pages' places (labels from data/savesEditor/),
// the log holding start-up lines, 1024 x 768 and centred; no slot, no
// checks, no log files, no translations.
//
// With --pages-after-map the second and third pages get their rows right
// after the window is mapped (their tabs from the start), as the editor
// builds its hidden pages.
#include "frame/menuBar.h"
#include "pages/pageRows.h"
#include "support/wideNarrow.h"

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* SameWidgetsTitle = "Same widgets";

std::vector<std::string> labels(const std::string& file)
{
    std::ifstream in("data/savesEditor/" + file);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
    {
        lines.push_back(line);
    }
    return lines;
}

void addRows(wxWindow* page, const std::vector<std::string>& texts, const char* initial,
             RowPlace (*place)(std::size_t))
{
    for (std::size_t row = 0; row < texts.size(); ++row)
    {
        const RowPlace where = place(row);
        new wxStaticText(page, wxID_ANY, toWide(texts[row]), where.label);
        new wxTextCtrl(page, wxID_ANY, initial, where.field, where.fieldSize);
    }
}

class SameWidgetsApp : public wxApp
{
public:
    bool OnInit() override
    {
        const bool pagesAfterMap = argc > 1 && argv[1] == "--pages-after-map";
        auto* frame = new wxFrame(nullptr, wxID_ANY, SameWidgetsTitle, wxDefaultPosition,
                                  wxSize(1024, 768), wxDEFAULT_FRAME_STYLE, wxFrameNameStr);
        auto* notebook =
            new wxNotebook(frame, wxID_ANY, wxDefaultPosition, wxSize(1024, 768), 0, "notebook");
        auto* log = new wxTextCtrl(frame, wxID_ANY, "Log window\n", wxDefaultPosition,
                                   wxSize(1024, 256), wxTE_MULTILINE | wxTE_READONLY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(notebook, 1, wxEXPAND, 0);
        sizer->Add(log, 0, wxEXPAND, 0);

        auto* headers = new wxPanel(notebook);
        addRows(headers, labels("savesEditorHeaders.txt"), "string", pageGrid::headerRow);
        notebook->AddPage(headers, "Game save headers", false);
        auto* objects = new wxPanel(notebook);
        notebook->AddPage(objects, "Game objects", false);
        auto* bonuses =
            new wxScrolledWindow(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
        notebook->AddPage(bonuses, "Bag bonuses", false);
        const auto fillHidden = [objects, bonuses]
        {
            addRows(objects, labels("savesEditorGameObjects.txt"), "0", pageGrid::gridRow);
            addRows(bonuses, labels("savesEditorBagBonuses.txt"), "0", pageGrid::gridRow);
        };
        if (!pagesAfterMap)
        {
            fillHidden();
        }
        *log << "Pref path was found: '/home/user/.local/share/Quillstead/Velmorra/'\n"
             << "Save headers texts loading status: 1 \n"
             << "Game objects texts loading status: 1 \n"
             << "Bag bonuses texts loading status: 1 \n";

        frame->SetSizer(sizer);
        menus = std::make_unique<MenuBar>();
        frame->SetMenuBar(menus->bar);
        frame->Centre(wxBOTH);
        frame->Show(true);
        if (pagesAfterMap)
        {
            CallAfter(fillHidden);
        }
        return true;
    }

private:
    std::unique_ptr<MenuBar> menus;
};
} // namespace

wxIMPLEMENT_APP_NO_MAIN(SameWidgetsApp);

int main(int argc, char** argv)
{
    adoptEnvironmentCharacterSet();
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
