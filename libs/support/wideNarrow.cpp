#include "support/wideNarrow.h"

#include <clocale>

wxString toWide(const std::string& narrow)
{
    // A failed conversion leaves the wxString empty.
    return wxString(narrow.c_str(), wxConvLibc);
}

wxString toWide(const char* narrow)
{
    if (narrow == nullptr)
    {
        return wxString();
    }
    return wxString(narrow, wxConvLibc);
}

std::string toNarrow(const wxString& wide)
{
    const wxCharBuffer buffer = wide.mb_str(wxConvLibc);
    if (buffer.data() == nullptr)
    {
        return std::string();
    }
    return std::string(buffer.data());
}

void adoptEnvironmentCharacterSet()
{
    // The toolkit leaves the process in the "C" locale, where a byte above 127
    // does not convert: a home folder named /home/zoë would become an empty
    // path. Numbers stay in "C" so that no decimal comma creeps into parsing.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_NUMERIC, "C");
}
