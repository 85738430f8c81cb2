#include "slotFiles/fileSizeSignal.h"

#include <csignal>

void ignoreFileSizeSignal()
{
    struct sigaction action
    {
    };
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    // Cannot fail for SIGXFSZ with SIG_IGN: the signal is valid and catchable.
    ::sigaction(SIGXFSZ, &action, nullptr);
}
