#include "slotFiles/slotBackups.h"
#include "slotTool/commands/commands.h"
#include "slotTool/preferenceFolder.h"
#include "slotTool/toolErrors.h"

namespace commands
{
SlotBackups ProgramOptions::backups() const
{
    return SlotBackups(backupsFolder.empty() ? backupsFolderIn(preferenceFolder())
                                             : std::filesystem::path(backupsFolder));
}

// '-' stands for the standard output only where JSON is written: a slot never
// goes there, and writing a file named '-' instead would surprise; './-' names
// such a file.
const std::string& slotTarget(const std::string& path)
{
    if (path == "-")
    {
        throw UsageError("'-' cannot name the slot file to write: a slot is not written to the "
                         "standard output (to write a file named '-', give './-')");
    }
    return path;
}
} // namespace commands
