/*
 * Runs the window tests under a live toolkit. The test framework and the assertion handler are set
 * up first, then the toolkit with an app whose init does nothing, and then all tests run.
 */
#include "support/wideNarrow.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

namespace
{
class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

// A misuse of the toolkit must not pass silently in tests.
void failOnToolkitAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                         const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "toolkit assertion failed in " << func.utf8_str().data() << ": "
        << cond.utf8_str().data() << " " << msg.utf8_str().data();
}
} // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv)
{
    adoptEnvironmentCharacterSet();
    // The framework strips its own flags from argc and argv before the toolkit sees them.
    testing::InitGoogleTest(&argc, argv);
    wxSetAssertHandler(failOnToolkitAssert);
    if (!wxEntryStart(argc, argv) || !wxTheApp || !wxTheApp->CallOnInit())
    {
        fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
