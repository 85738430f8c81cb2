#pragma once

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

// Dialog expectations that are not met fail the running test. <wx/testing.h>
// takes its hook class from this macro, so it comes after it.
class GTestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook
#include <wx/testing.h>

class GTestModalHook : public wxTestingModalHook
{
public:
    using wxTestingModalHook::wxTestingModalHook;

protected:
    void ReportFailure(const wxString& message) override
    {
        ADD_FAILURE() << message.utf8_str().data();
    }
};

// Answers a file dialog with a path. The GTK file chooser takes a chosen file
// asynchronously, so the answer waits (briefly) until the dialog reports it.
// `afterChoice` runs once the path is chosen, before the dialog closes: it
// lets a test change the disk behind the user's back.
class ExpectFilePath : public wxExpectModalBase<wxFileDialog>
{
public:
    ExpectFilePath(const wxString& path, int id = wxID_OK,
                   std::function<void()> afterChoice = nullptr)
        : path(path), id(id), afterChoice(std::move(afterChoice))
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        dialog->SetPath(path);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (id == wxID_OK && dialog->GetPath() != path &&
               std::chrono::steady_clock::now() < deadline)
        {
            wxTheApp->Yield(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (afterChoice)
        {
            afterChoice();
        }
        return id;
    }

private:
    wxString path;
    int id;
    std::function<void()> afterChoice;
};
