#pragma once

#include "saves/saveErrors.h"

#include <filesystem>
#include <functional>

class GameSlotData;

// Writes `slot` to the slot file `target` without ever leaving a half-written
// file behind: the data goes to a temporary file in the target's folder, which
// replaces the target only once it is complete and on disk. A symbolic link as
// target stays a link; the file it names gets the new content and keeps its
// permission bits (a new file gets those the umask allows).
//
// Throws SaveOpenError when the target cannot be written at all and
// SaveWriteError when writing or replacing fails; the target is then as it
// was. `beforeReplace`, when set, runs after the new content is written and
// before it replaces the target.
void writeSlotFileSafely(const GameSlotData& slot, const std::filesystem::path& target,
                         const std::function<void()>& beforeReplace = nullptr);
