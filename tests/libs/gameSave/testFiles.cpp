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

TempDir::TempDir()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "gameSaveTests-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder from " + pattern + ": " +
                                 std::strerror(errno));
    dir = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

std::string readFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

std::string fromHex(const std::string& hex)
{
    std::string bytes;
    std::istringstream lines(hex);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::string word;
        while (words >> word && word.size() == 2 &&
               std::isxdigit(static_cast<unsigned char>(word[0])) &&
               std::isxdigit(static_cast<unsigned char>(word[1])))
            bytes.push_back(static_cast<char>(std::stoul(word, nullptr, 16)));
    }
    return bytes;
}

std::string saveToBytes(const GameSlotData& slot, const TempDir& dir)
{
    const std::string path = dir.file("written.save");
    {
        std::ofstream out(path);
        gameSaving::writeDataToFile(out, slot);
    }
    return readFileBytes(path);
}

void loadFromBytes(const std::string& bytes, GameSlotData& slot, const TempDir& dir)
{
    const std::string path = dir.file("read.save");
    writeFileBytes(path, bytes);
    std::ifstream in(path);
    gameLoading::readDataFromFile(in, slot);
}

std::string loadError(const std::string& bytes, GameSlotData& slot, const TempDir& dir)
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

void markSlot(GameSlotData& slot)
{
    slot.leadingValue = 77;
    slot.campaignType = 9;
    slot.skillLevel = 8;
    slot.objectValue3 = 7;
    slot.objectValue4 = -6.5;
    slot.racketSize = 5;
    slot.objectValue6 = 4;
    slot.objectValue7 = 3;
    slot.rimCount = -2;
    slot.objectValue1 = 123456789012345ull;
    slot.bagBonuses = {11, 12, 13};
    slot.campaignInfos = "marked campaign";
    slot.scoreAndCoinsInfos = "marked score";
}

std::string samplePath(const std::string& name)
{
    return std::string(SAMPLES_DIR) + "/" + name;
}

std::string sampleBytes(const std::string& name)
{
    return readFileBytes(samplePath(name));
}
