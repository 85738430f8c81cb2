#include "app/firstShow.h"

#include <wx/toplevel.h>

#ifdef __WXGTK__
#include <algorithm>
#include <dlfcn.h>
#endif

void giveSizeBeforeFirstShow(wxTopLevelWindow& window)
{
#ifdef __WXGTK__
    // GTK is in the process through the toolkit; looking its functions up at
    // run time spares a build dependency on its development files (see
    // fontWarmUp.cpp). These two structures are GtkRequisition and
    // GtkAllocation, whose layout is part of GTK 3's stable interface.
    struct Requisition
    {
        int width;
        int height;
    };
    struct Allocation
    {
        int x;
        int y;
        int width;
        int height;
    };
    using IsRealized = int (*)(void*);
    using PreferredSize = void (*)(void*, Requisition*, Requisition*);
    using SizeAllocate = void (*)(void*, Allocation*);
    void* const isRealized = ::dlsym(RTLD_DEFAULT, "gtk_widget_get_realized");
    void* const preferredSize = ::dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_size");
    void* const sizeAllocate = ::dlsym(RTLD_DEFAULT, "gtk_widget_size_allocate");
    void* const widget = window.GetHandle();
    if (isRealized == nullptr || preferredSize == nullptr || sizeAllocate == nullptr ||
        widget == nullptr || reinterpret_cast<IsRealized>(isRealized)(widget) != 0)
    {
        return;
    }
    // GTK refuses to size a widget whose preferred size was not asked first,
    // and never below its minimum. The size asked of the toolkit includes
    // the frame, which is not known yet: the window gets all of it now and
    // shrinks by the frame's thickness once the manager tells it.
    Requisition minimum{};
    Requisition natural{};
    reinterpret_cast<PreferredSize>(preferredSize)(widget, &minimum, &natural);
    const wxSize size = window.GetSize();
    Allocation allocation{0, 0, std::max(size.x, minimum.width), std::max(size.y, minimum.height)};
    reinterpret_cast<SizeAllocate>(sizeAllocate)(widget, &allocation);
#else
    (void)window;
#endif
}
