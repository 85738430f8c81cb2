#pragma once

class wxTopLevelWindow;

// Call once, just before a top-level window is first shown: gives its GTK
// window its size now, so that nothing inside is ever laid out in a
// one-pixel window.
//
// Under a window manager that reports its frames' thickness, the GTK port
// shows a new top-level window in two steps: it creates the window on the
// display before showing it, waits for the manager to say how thick its
// frame is, then shrinks the window so that window and frame together keep
// the size asked for. Created before it was ever given a size, the window
// is 1 x 1 pixel at that moment, and GTK lays out the menu bar and the log
// pane in that pixel: a GTK critical or warning for each widget that cannot
// be that small (the menu bar, the log pane's scrolled window and its
// scroll bars), and the position set before showing is lost, so the window
// is not centred. Given its size first, the window is created at that size
// and the two steps go through without either. Without a window manager, or
// on other ports, the window is shown as before.
void giveSizeBeforeFirstShow(wxTopLevelWindow& window);
