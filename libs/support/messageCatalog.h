#pragma once

// Translation for the programs without the toolkit (velmorra-slot, and the
// editor's command line, read before the toolkit starts): the C library's
// gettext, in the editor's domain. The toolkit's code uses its own _()
// instead, and never includes this header.
#include <libintl.h>

#ifndef _
// The name gettext's tools and the toolkit both use to mark a text for
// translation: xgettext finds the texts by it.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
#define _(text) gettext(text)
#endif
