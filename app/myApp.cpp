#include "app/myApp.h"

#include "app/appStartData.h"
#include "app/firstShow.h"
#include "app/fontWarmUp.h"
#include "app/translations.h"
#include "frame/myFrame.h"

MyApp::MyApp(std::optional<std::string> slotPath) : slotPath(std::move(slotPath))
{
    // The GTK port gives the windowing system the display name as the
    // windows' class (WM_CLASS), which the desktop entry names.
    SetAppDisplayName(WindowClassName);
}

MyApp::~MyApp() = default;

bool MyApp::OnInit()
{
    startTranslations(editorCatalogFolders());
    startData = std::make_unique<AppStartData>();
    if (!*startData)
    {
        // The reasons are already on the standard output; returning false
        // ends the application at once instead of idling without a window.
        return false;
    }
    // Lets the font configuration load while the frame is built (see
    // fontWarmUp.h); a side-by-side start-up run in bench/README.md shows it pays.
    startFontConfigurationLoading();
    auto* frame = new MyFrame(*startData);
    frame->Centre(wxBOTH);
    // Under a window manager, the first showing would otherwise lay the
    // window out at one pixel and lose its position (see firstShow.h).
    giveSizeBeforeFirstShow(*frame);
    frame->Show(true);
    if (slotPath)
    {
        frame->commands.openFromOutside(*slotPath);
    }
    return true;
}

bool MyApp::OnExceptionInMainLoop()
{
    auto* const frame = dynamic_cast<MyFrame*>(GetTopWindow());
    if (frame == nullptr || frame->IsBeingDeleted())
    {
        return wxApp::OnExceptionInMainLoop();
    }
    frame->commands.reporter().reportUncaught();
    return true;
}
