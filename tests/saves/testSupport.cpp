/*
 * SetUp gives each test a new frame holding a read-only multi-line log control; TearDown destroys
 * the frame, and the control with it, as wxWidgets destroys children.
 */
#include "testSupport.h"

#include <wx/frame.h>
#include <wx/textctrl.h>

void LogWindowTest::SetUp()
{
    frame = new wxFrame(nullptr, wxID_ANY, "saves tests");
    log = new wxTextCtrl(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(600, 300),
                         wxTE_MULTILINE | wxTE_READONLY);
}

void LogWindowTest::TearDown()
{
    frame->Destroy();
}

std::string LogWindowTest::logText() const
{
    return log->GetValue().utf8_string();
}

void LogWindowTest::clearLog()
{
    log->Clear();
}
