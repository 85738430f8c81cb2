#pragma once

#include "frame/restoreBackupDialog.h"

#include "eventLoopWait.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dataview.h>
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
        if (id == wxID_OK)
        {
            runEventLoopUntil([&] { return dialog->GetPath() == path; });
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

// Answers a question as Escape does (GTK ends the dialog without a button,
// which the toolkit returns as wxID_CANCEL), after checking that it can be
// answered from the keyboard at all: each of its buttons has a mnemonic, and
// Enter takes the safe answer (`safeDefault`: wxNO_DEFAULT or
// wxCANCEL_DEFAULT).
class AnswerWithEscape : public wxExpectModalBase<wxMessageDialog>
{
public:
    explicit AnswerWithEscape(long safeDefault) : safeDefault(safeDefault) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        const long style = dialog->GetMessageDialogStyle();
        EXPECT_EQ(style & (wxNO_DEFAULT | wxCANCEL_DEFAULT | wxYES_DEFAULT | wxOK_DEFAULT),
                  safeDefault);
        std::vector<wxString> labels = {dialog->GetYesLabel(), dialog->GetNoLabel()};
        if ((style & wxCANCEL) != 0)
        {
            labels.push_back(dialog->GetCancelLabel());
        }
        for (const wxString& label : labels)
        {
            // GTK keeps the mnemonic in its own form, '_'.
            EXPECT_TRUE(label.Find('&') != wxNOT_FOUND || label.Find('_') != wxNOT_FOUND)
                << "no mnemonic on '" << label.utf8_str().data() << "'";
        }
        return wxID_CANCEL;
    }

private:
    long safeDefault;
};

// Answers the restore list: checks that the newest row is chosen, lets
// `look` check the rows, then takes row `row` as the user's choice and
// returns `id` (wxID_OK, or wxID_CANCEL as Escape).
class AnswerRestoreList : public wxExpectModalBase<RestoreBackupDialog>
{
public:
    explicit AnswerRestoreList(int row = 0, int id = wxID_OK,
                               std::function<void(RestoreBackupDialog&)> look = nullptr)
        : row(row), id(id), look(std::move(look))
    {
    }

protected:
    int OnInvoked(RestoreBackupDialog* dialog) const override
    {
        EXPECT_EQ(dialog->list->GetSelectedRow(), 0) << "the newest is chosen";
        EXPECT_TRUE(dialog->restoreButton->IsEnabled());
        if (look)
        {
            look(*dialog);
        }
        dialog->list->SelectRow(static_cast<unsigned>(row));
        return id;
    }

private:
    int row;
    int id;
    std::function<void(RestoreBackupDialog&)> look;
};

// The local time zone is `zone` (a TZ value) while this lives.
class LocalZone
{
public:
    explicit LocalZone(const char* zone)
    {
        const char* const before = std::getenv("TZ");
        hadZone = before != nullptr;
        former = hadZone ? before : "";
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~LocalZone()
    {
        if (hadZone)
        {
            ::setenv("TZ", former.c_str(), 1);
        }
        else
        {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    bool hadZone = false;
    std::string former;
};
