#include "app/commandLine.h"
#include "app/myApp.h"
#include "app/toolkitDisplay.h"
#include "app/translations.h"
#include "slotFiles/fileSizeSignal.h"
#include "support/fileBlocks.h"
#include "support/languages.h"
#include "support/wideNarrow.h"

#include <wx/debug.h>
#include <wx/init.h>
#include <wx/log.h>

#include <iostream>

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    // A descriptor 0, 1 or 2 closed by whoever started the editor would be
    // taken by the next file opened (a log file, a save's lock file), which
    // would then receive what is written to the standard output or error.
    // Should /dev/null be missing, the editor runs on as it was started.
    static_cast<void>(openClosedStandardDescriptors());
    // Paths and texts are converted with the user's character set; this must
    // happen before the toolkit or anything else converts a string.
    adoptEnvironmentCharacterSet();
    // A save past a file-size limit must fail and be reported, not kill the
    // editor with the user's unapplied edits.
    ignoreFileSizeSignal();
    // The help and the errors of the command line are written before the
    // toolkit (and its translations) start.
    startMessageCatalog(editorCatalogFolders());
    // Read before the toolkit starts, so that --help and --version answer on
    // a terminal without a display and no window ever appears for them.
    const CommandLine commandLine = parseCommandLine(argc, argv, std::cout, std::cerr);
    if (commandLine.exitStatus)
    {
        return *commandLine.exitStatus;
    }
    // Without a display the toolkit cannot start, and its own report of that
    // needs a display too: say it here, before the application exists.
    if (const auto failure = openToolkitDisplay(argv[0]))
    {
        std::cerr << *failure << std::endl;
        return 1;
    }
    // A failed toolkit assertion must never interrupt a user's session.
    wxSetAssertHandler(nullptr);
    // Drop the toolkit's debug and trace messages.
    wxLog::SetLogLevel(wxLOG_Info);
    // The toolkit takes over the application object made here (instead of
    // making its own) and deletes it when it shuts down.
    wxApp::SetInstance(new MyApp(commandLine.slotPath));
    return wxEntry(argc, argv);
}
