// The toolkit's floor for start-up: the editor's process entry and application
// setup, with an empty frame of the editor's size in place of the editor.
//
// With --with-text the frame also shows one short label: the floor of any
// window that shows text at all, since the first text a process lays out
// loads the font configuration and a font.
#include "support/wideNarrow.h"

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/stattext.h>

namespace
{
constexpr const char* BareFrameTitle = "Bare frame";

class BareApp : public wxApp
{
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, BareFrameTitle, wxDefaultPosition,
                                  wxSize(1024, 768), wxDEFAULT_FRAME_STYLE, wxFrameNameStr);
        if (argc > 1 && argv[1] == "--with-text")
        {
            new wxStaticText(frame, wxID_ANY, "Log window");
        }
        frame->Centre(wxBOTH);
        frame->Show(true);
        return true;
    }
};
} // namespace

wxIMPLEMENT_APP_NO_MAIN(BareApp);

int main(int argc, char** argv)
{
    adoptEnvironmentCharacterSet();
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
