#include "frame/windowIcon.h"

#include <wx/bmpbndl.h>

// The installed icon's SVG text, compiled in so that the window has its icon
// wherever the editor runs from (build tree, package, any prefix).
extern const char* const WindowIconSvg;

wxIconBundle makeWindowIcons()
{
    const wxBitmapBundle picture = wxBitmapBundle::FromSVG(WindowIconSvg, wxSize(128, 128));
    wxIconBundle icons;
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
    {
        icons.AddIcon(picture.GetIcon(wxSize(side, side)));
    }
    return icons;
}
