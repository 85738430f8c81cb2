// A program built from the toolkit-free libraries alone (the slot format, the
// fields' rules and rows, the slot files' reader, identity and backups, the
// slot's JSON form, its list of versions, the support files, the preference
// folder's search), as a command-line tool would use them: reads a slot file,
// shows its game objects rows and its JSON form, where its backups would go,
// how many versions it has and where the editor's preference folder lies.
#include "fields/gameObjectRows.h"
#include "gameSave/gameSlotData.h"
#include "prefPath/preferenceFolder.h"
#include "slotFiles/fileIdentity.h"
#include "slotFiles/slotBackups.h"
#include "slotFiles/slotReading.h"
#include "slotJson/slotJson.h"
#include "support/textsBlocks.h"
#include "versions/versionList.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: coreOnly <slot file>\n";
        return 2;
    }
    try
    {
        const SlotFile read = readSlotFile(argv[1]);
        const GameSlotData& slot = read.record;
        for (const GameObjectRowEntry& entry : GameObjectRows)
        {
            std::cout << entry.name << " " << showRow(entry, slot) << "\n";
        }
        std::cout << "size " << read.identity.size << "\n";
        std::cout << slotJson::toJson(slot).dump() << "\n";
        std::cout << "backups in " << SlotBackups::slotFolderName(argv[1]) << "\n";
        VersionList versions("/nonexistent-backups");
        versions.update({slot, {}}, slot, argv[1]);
        std::cout << "versions " << versions.entries().size() << "\n";
        std::cout << "texts " << TextsBlocks().size() << "\n";
        const prefPath::FolderSearch preferences = prefPath::locateFolder(
            prefPath::MakerName, prefPath::GameName, prefPath::MaxNameLength);
        std::cout << "preference folder: " << (preferences ? preferences.folder : preferences.error)
                  << "\n";
    }
    catch (const std::exception& error)
    {
        std::cerr << "coreOnly: " << argv[1] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
