// Writes the sample save slots kept in data/samples/ into the folder given as
// the only argument. The tests regenerate them and compare with the committed
// files, so a change of the byte format shows up as a failing test.
#include "gameSave/gameSaving.h"
#include "gameSave/gameSlotData.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

namespace
{
void fillGameInProgress(GameSlotData& slot)
{
    slot.campaignType = 1; // without shop
    slot.skillLevel = 2;   // hard
    slot.objectValue3 = 375;
    slot.objectValue4 = 1.75;
    slot.racketSize = 2; // large
    slot.objectValue6 = 7;
    slot.objectValue7 = 2;
    slot.rimCount = 1;
    slot.objectValue1 = 48210;
    slot.bagBonuses = {2, 0, 1, 4, 0, 3};
    slot.campaignInfos = "Campaign without shop - 2026-11-28 21:14";
    slot.scoreAndCoinsInfos = "Score: 48210 - Coins: 375";
}

void writeSlot(const std::string& path, const GameSlotData& slot)
{
    std::ofstream out(path);
    if (!out)
    {
        throw std::runtime_error("cannot open " + path + " for writing");
    }
    gameSaving::writeDataToFile(out, slot);
    std::cout << "wrote " << path << "\n";
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: makeSampleSaves OUTPUT_FOLDER\n";
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    try
    {
        const GameSlotData newGame;
        writeSlot(folder + "newGame.save", newGame);

        GameSlotData inProgress;
        fillGameInProgress(inProgress);
        writeSlot(folder + "gameInProgress.save", inProgress);
    }
    catch (const std::exception& error)
    {
        std::cerr << "makeSampleSaves: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
