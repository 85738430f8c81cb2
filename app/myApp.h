#pragma once

#include <wx/app.h>

#include <memory>

class AppStartData;

// The toolkit application: builds the start-up data, then the main window
// only if that data is usable.
class MyApp : public wxApp
{
public:
    MyApp();
    ~MyApp() override;

    bool OnInit() override;

private:
    // Held here so that it outlives the main window, which keeps a reference
    // to its preference-path finder.
    std::unique_ptr<AppStartData> startData;
};
