#include "app/fontWarmUp.h"

#include <wx/defs.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

void startFontConfigurationLoading()
{
#ifdef __WXGTK__
    // The toolkit already links Pango; looking the function up at run time
    // avoids a build dependency on Pango's development files for one call
    // (on Debian 12, libpango1.0-dev brings 43 packages with it).
    // The default font map is per thread: this is the one the toolkit's
    // widgets on this (the main) thread will use.
    using DefaultFontMapGetter = void* (*)();
    void* const symbol = ::dlsym(RTLD_DEFAULT, "pango_cairo_font_map_get_default");
    if (symbol != nullptr)
    {
        reinterpret_cast<DefaultFontMapGetter>(symbol)();
    }
#endif
}
