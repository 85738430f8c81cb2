#include "app/myApp.h"

#include "app/appStartData.h"
#include "app/fontWarmUp.h"
#include "frame/myFrame.h"

MyApp::MyApp() = default;
MyApp::~MyApp() = default;

bool MyApp::OnInit()
{
    startData = std::make_unique<AppStartData>();
    if (!*startData)
    {
        // The reasons are already on the standard output; returning false
        // ends the application at once instead of idling without a window.
        return false;
    }
    startFontConfigurationLoading();
    auto* frame = new MyFrame(*startData);
    frame->Centre(wxBOTH);
    frame->Show(true);
    return true;
}
