// A program built from the toolkit-free libraries alone (the slot format, the
// fields' rules and rows, the slot files' identity and backups, the support
// files, the preference folder's search), as a command-line tool would use
// them: reads a slot file, shows its game objects rows, where its backups
// would go and where the editor's preference folder lies.
#include "fields/gameObjectRows.h"
#include "gameSave/gameLoading.h"
#include "gameSave/gameSlotData.h"
#include "prefPath/preferenceFolder.h"
#include "slotFiles/fileIdentity.h"
#include "slotFiles/slotBackups.h"
#include "support/textsBlocks.h"

#include <exception>
#include <fstream>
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
        std::ifstream in(argv[1], std::ios::in);
        GameSlotData slot;
        gameLoading::readDataFromFile(in, slot);
        for (const GameObjectRowEntry& entry : GameObjectRows)
        {
            std::cout << entry.name << " " << showRow(entry, slot) << "\n";
        }
        std::cout << "size " << identifyFile(argv[1]).size << "\n";
        std::cout << "backups in " << SlotBackups::slotFolderName(argv[1]) << "\n";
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
