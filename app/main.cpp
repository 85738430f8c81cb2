#include "app/myApp.h"
#include "saves/fileSizeSignal.h"
#include "support/wideNarrow.h"

#include <wx/debug.h>
#include <wx/init.h>
#include <wx/log.h>

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    // Paths and texts are converted with the user's character set; this must
    // happen before the toolkit or anything else converts a string.
    adoptEnvironmentCharacterSet();
    // A save past a file-size limit must fail and be reported, not kill the
    // editor with the user's unapplied edits.
    ignoreFileSizeSignal();
    // A failed toolkit assertion must never interrupt a user's session.
    wxSetAssertHandler(nullptr);
    // Drop the toolkit's debug and trace messages.
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
