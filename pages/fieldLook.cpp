/*
 * Turns a field's verdict and edit state into what the user sees and hears: a background in the
 * theme's mark colours, a tooltip, the native icon and accessible state, and bold text. Each
 * helper compares what is wanted with what the field already has, and writes only a difference.
 * Background and font changes add to one program-wide counter, which fieldRestyleCount reports;
 * tooltip and native-state changes are not counted. The mark colours are worked out again from the
 * system colours on every verdict that is not fine, so a theme change shows at the next
 * showVerdict.
 */
#include "pages/fieldLook.h"

#include "fields/colourContrast.h"
#include "fields/fieldVerdict.h"
#include "pages/fieldAccessibility.h"
#include "support/wideNarrow.h"

#include <wx/font.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

namespace
{
std::size_t restyles = 0;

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
    // An invalid colour, as showVerdict passes for a fine verdict, asks for the theme's
    // background.
    if (!wanted.IsOk())
    {
        // Back to the theme's own background, which follows later theme changes.
        if (field->UseBgCol())
        {
            field->SetBackgroundColour(wxNullColour);
            field->Refresh();
            ++restyles;
        }
        return;
    }
    // A field still on the theme's background is given `wanted` even if the theme colour matches
    // it, so that it stops following the theme.
    if (!field->UseBgCol() || field->GetBackgroundColour() != wanted)
    {
        field->SetBackgroundColour(wanted);
        field->Refresh();
        ++restyles;
    }
}

void showToolTip(wxTextCtrl* field, const wxString& wanted)
{
    // Empty words remove the tooltip instead of leaving an empty one.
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

wxString verdictWords(const FieldVerdict& verdict)
{
    // The reasons quote the field's text, which came from the field through the same conversion.
    if (verdict.state != FieldState::Error)
    {
        return toWide(verdictText(verdict));
    }
    // The checker's word is what the log shows; the player reads the plain words first.
    return wxString::Format(_("Cannot be read: %s"), toWide(verdict.explanation)) + "\n" +
           wxString::Format(_("Checking reports: %s"), toWide(verdict.reason));
}

std::size_t fieldRestyleCount()
{
    return restyles;
}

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
    const wxString words = verdictWords(verdict);
    showToolTip(field, words);
    // The icon and what a screen reader hears tell error from warning without the colour.
    showFieldStateNatively(field, verdict.state, words);
}

void showEdited(wxTextCtrl* field, bool edited, bool& bold)
{
    if (field == nullptr || bold == edited)
    {
        return;
    }
    const wxFont font = field->GetFont();
    // GetBaseFont gives the font at normal weight, which undoes Bold.
    field->SetFont(edited ? font.Bold() : font.GetBaseFont());
    bold = edited;
    ++restyles;
}
