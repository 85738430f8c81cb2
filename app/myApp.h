#pragma once

#include <wx/app.h>

#include <memory>
#include <optional>
#include <string>

class AppStartData;

// The window class the desktop sees (WM_CLASS); the desktop entry names it
// as its StartupWMClass so that the task bar groups the window with it.
constexpr const char* WindowClassName = "velmorra-saves-editor";

// The toolkit application: builds the start-up data, then the main window
// only if that data is usable, and opens the slot named on the command line.
class MyApp : public wxApp
{
public:
    explicit MyApp(std::optional<std::string> slotPath = std::nullopt);
    ~MyApp() override;

    bool OnInit() override;
    // A failure that an event handler let through: reported in the main
    // window's log as a command's failure is, and the editor goes on with the
    // user's work. Without a main window, the toolkit's own handling.
    bool OnExceptionInMainLoop() override;

private:
    // Held here so that it outlives the main window, which keeps a reference
    // to its preference-path finder.
    std::unique_ptr<AppStartData> startData;
    std::optional<std::string> slotPath;
};
