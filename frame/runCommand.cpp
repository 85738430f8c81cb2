/*
 * Runs a command inside a catch-all and turns anything it throws into a report.
 * reportCurrentFailure rethrows the exception being handled so it can tell a std::exception from
 * anything else. Both kinds then go through the same log-then-status-line path.
 */
#include "frame/runCommand.h"

#include <stdexcept>

bool runCommand(const CommandLog& log, const TellOutcome& tell, const CommandFailure& failure,
                const std::function<void()>& command)
{
    try
    {
        command();
        return true;
    }
    catch (...)
    {
        reportCurrentFailure(log, tell, failure);
    }
    return false;
}

void reportCurrentFailure(const CommandLog& log, const TellOutcome& tell,
                          const CommandFailure& failure)
{
    const auto report = [&](const std::exception& error)
    {
        reportFailure(log, failure.prefix, error, failure.ending, failure.context);
        // Either the status-line words or the teller may be missing; the log entry is still
        // written.
        if (failure.outcome && tell)
        {
            tell(failure.outcome(error));
        }
    };
    try
    {
        // Rethrows the exception in flight, so calling this outside a catch ends the program.
        throw;
    }
    catch (const std::exception& error)
    {
        report(error);
    }
    catch (...)
    {
        report(std::runtime_error("an unknown failure (no reason was given)"));
    }
}
