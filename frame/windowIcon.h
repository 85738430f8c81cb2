#pragma once

#include <wx/iconbndl.h>

// The editor's icon in the sizes a window manager asks for (16 to 256
// pixels), drawn from the same picture as the installed desktop icons.
wxIconBundle makeWindowIcons();
