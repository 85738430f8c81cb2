/*
 * Polls the condition between turns of the toolkit's event loop until it holds or the deadline
 * passes.
 */
#include "eventLoopWait.h"

#include <thread>
#include <wx/app.h>

bool runEventLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds longest)
{
    const auto deadline = std::chrono::steady_clock::now() + longest;
    for (;;)
    {
        // Checked before the deadline, so a condition that already holds succeeds even when
        // longest is zero.
        if (done())
        {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        wxTheApp->Yield(true);
        // Events from the display and from other threads arrive meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
