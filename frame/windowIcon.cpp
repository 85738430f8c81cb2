#include "frame/windowIcon.h"

#include <wx/bmpbndl.h>

// The installed icon's SVG text, compiled in so that the window has its icon
// wherever the editor runs from (build tree, package, any prefix).
extern const char* const WindowIconSvg;

wxIconBundle makeWindowIcons()
{
    const wxBitmapBundle picture = wxBitmapBundle::FromSVG(WindowIconSvg, wxSize(64, 64));
    wxIconBundle icons;
    // The sizes window managers draw a window's icon at (title bars, task
    // bars, window switchers); the launcher's larger icon is the installed
    // desktop icon. Each larger size costs its raster in memory for the
    // window's whole life.
    for (const int side : WindowIconSizes)
    {
        icons.AddIcon(picture.GetIcon(wxSize(side, side)));
    }
    return icons;
}
