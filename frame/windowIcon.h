#pragma once

#include <wx/iconbndl.h>

#include <array>

// The sizes of the window's icon, in pixels.
inline constexpr std::array<int, 5> WindowIconSizes = {16, 24, 32, 48, 64};

// The editor's icon in the sizes a window manager asks for (WindowIconSizes),
// drawn from the same picture as the installed desktop icons.
wxIconBundle makeWindowIcons();
