/*
 * Helpers that pass save data through real files, so tests exercise the library's stream reader
 * and writer. fromHex builds bytes from a commented hex listing. saveToBytes and loadFromBytes put
 * their files inside the given TempFolder. loadError turns a failed load into its message text.
 * The sample helpers read committed files from SAMPLES_DIR.
 */
#include "testFiles.h"

#include "gameSave/gameLoading.h"
#include "gameSave/gameSaving.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <stdexcept>

std::string fromHex(const std::string& hex)
{
    std::string bytes;
    std::istringstream lines(hex);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::string word;
        // Parsing stops at the first word that is not exactly two hex digits, so the rest of that
        // line is skipped: "4C 4D magic 53" gives two bytes, because the 53 comes after the
        // comment word.
        while (words >> word && word.size() == 2 &&
               std::isxdigit(static_cast<unsigned char>(word[0])) &&
               std::isxdigit(static_cast<unsigned char>(word[1])))
        {
            bytes.push_back(static_cast<char>(std::stoul(word, nullptr, 16)));
        }
    }
    return bytes;
}

std::string saveToBytes(const GameSlotData& slot, const TempFolder& dir)
{
    const std::string path = dir.file("written.save");
    {
        std::ofstream out(path);
        gameSaving::writeDataToFile(out, slot);
    }
    return readBytes(path);
}

void loadFromBytes(const std::string& bytes, GameSlotData& slot, const TempFolder& dir)
{
    const std::string path = dir.file("read.save");
    writeBytes(path, bytes);
    std::ifstream in(path);
    gameLoading::readDataFromFile(in, slot);
}

std::string loadError(const std::string& bytes, GameSlotData& slot, const TempFolder& dir)
{
    try
    {
        loadFromBytes(bytes, slot, dir);
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    return "";
}

std::string samplePath(const std::string& name)
{
    return std::string(SAMPLES_DIR) + "/" + name;
}

std::string sampleBytes(const std::string& name)
{
    return readBytes(samplePath(name));
}
