#include "slotFiles/backedUpWriting.h"

#include "slotFiles/slotBackups.h"
#include "slotFiles/slotFileWriting.h"

#include <utility>

std::filesystem::path writeSlotFileWithBackup(const GameSlotData& slot,
                                              const std::filesystem::path& target,
                                              const SlotBackups& backups, BackupSource source,
                                              SlotWriteReport* report)
{
    std::filesystem::path backup;
    // The backup is taken at the last moment before the former file is
    // touched, so that it holds exactly the bytes that the save replaces.
    const auto keepFormer = [&]
    {
        std::error_code error;
        if (std::filesystem::is_regular_file(std::filesystem::status(target, error)))
        {
            backup = backups.keep(target, source);
        }
    };
    SlotWriteReport written = writeSlotFileSafely(slot, target, keepFormer);
    if (report != nullptr)
    {
        *report = std::move(written);
    }
    return backup;
}
