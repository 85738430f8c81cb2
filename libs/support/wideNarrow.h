#pragma once

#include <string>
#include <wx/string.h>

// Conversions between the narrow strings of files and records and the
// toolkit's strings, through the C library's current-locale multibyte
// conversion. Text that cannot be converted becomes an empty string.
wxString toWide(const std::string& narrow);
wxString toWide(const char* narrow);
std::string toNarrow(const wxString& wide);

// Makes the multibyte conversion follow the user's character set: takes the
// character-type category (LC_CTYPE) from the environment and keeps numbers
// in the "C" locale. Run first thing in the process, before the toolkit.
void adoptEnvironmentCharacterSet();
