// A program built from the core libraries alone (the slot format, the number
// rules and the rows of the game objects page), as a command-line tool would
// use them: reads a slot file and shows its game objects rows.
#include "fields/gameObjectRows.h"
#include "gameSave/gameLoading.h"
#include "gameSave/gameSlotData.h"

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
    }
    catch (const std::exception& error)
    {
        std::cerr << "coreOnly: " << argv[1] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
