#include "pages/fieldLook.h"

#include "fields/colourContrast.h"
#include "fields/fieldVerdict.h"
#include "support/wideNarrow.h"

#include <wx/font.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

namespace
{
Rgb toRgb(const wxColour& colour)
{
    return {colour.Red(), colour.Green(), colour.Blue()};
}

wxColour toColour(const Rgb& colour)
{
    return {colour.red, colour.green, colour.blue};
}

void showBackground(wxTextCtrl* field, const wxColour& wanted)
{
    if (!wanted.IsOk())
    {
        // Back to the theme's own background, which follows later theme changes.
        if (field->UseBgCol())
        {
            field->SetBackgroundColour(wxNullColour);
            field->Refresh();
        }
        return;
    }
    if (!field->UseBgCol() || field->GetBackgroundColour() != wanted)
    {
        field->SetBackgroundColour(wanted);
        field->Refresh();
    }
}

void showToolTip(wxTextCtrl* field, const wxString& wanted)
{
    if (wanted.empty())
    {
        if (field->GetToolTip() != nullptr)
        {
            field->UnsetToolTip();
        }
        return;
    }
    if (field->GetToolTipText() != wanted)
    {
        field->SetToolTip(wanted);
    }
}
} // namespace

FieldMarkColours themeFieldMarkColours()
{
    const Rgb background = toRgb(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    const Rgb text = toRgb(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    const bool dark = wxSystemSettings::GetAppearance().IsUsingDarkBackground();
    return {toColour(markedBackground(background, text, ErrorHue, dark)),
            toColour(markedBackground(background, text, WarningHue, dark))};
}

void showVerdict(wxTextCtrl* field, const FieldVerdict& verdict)
{
    if (field == nullptr)
    {
        return;
    }
    wxColour background;
    if (verdict.state != FieldState::Fine)
    {
        const FieldMarkColours marks = themeFieldMarkColours();
        background = verdict.state == FieldState::Error ? marks.error : marks.warning;
    }
    showBackground(field, background);
    // The reasons quote the field's text, which came from the field through the same conversion.
    showToolTip(field, toWide(verdictText(verdict)));
}

void showEdited(wxTextCtrl* field, bool edited)
{
    if (field == nullptr)
    {
        return;
    }
    const wxFont font = field->GetFont();
    const bool bold = font.GetWeight() >= wxFONTWEIGHT_BOLD;
    if (bold == edited)
    {
        return;
    }
    field->SetFont(edited ? font.Bold() : font.GetBaseFont());
}
