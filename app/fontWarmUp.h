#pragma once

// Starts loading the system's font configuration now, in the background, so
// that it is ready when the main window lays out its first text.
//
// On GTK, text goes through Pango, whose font map reads the fontconfig setup
// (tens of configuration files, about 10 ms here) on a thread of its own, and
// the first text laid out waits for it. The map is otherwise created by the
// first window that shows text, so that wait falls inside the main window's
// construction; creating it before the frame lets the loading overlap the
// frame's own set-up (theme, top-level window). Nothing is drawn and nothing
// changes in what the window shows. On other ports, or when Pango is not in
// the process, this does nothing.
void startFontConfigurationLoading();
