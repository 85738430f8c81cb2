#pragma once

class wxNotebook;
class wxWindow;

// Ctrl+Tab and Ctrl+PgDn show the next page of `notebook`, Ctrl+Shift+Tab and
// Ctrl+PgUp the one before (both wrap around), wherever the focus is in
// `window`: a field, the tab strip or the log. A field left on a page that is
// now hidden hands the focus to the tab strip, which names the new page; any
// other focus stays where it is.
void switchPagesByKeys(wxWindow* window, wxNotebook* notebook);

// The pages a key press moves by: 1, -1, or 0 for any other key.
// `modifiers` is wxKeyEvent::GetModifiers().
int pageStepOf(int keyCode, int modifiers);
