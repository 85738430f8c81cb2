#pragma once

#include "gameSave/gameSlotData.h"
#include "slotComparison.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A fresh folder under the system's temporary folder, removed with its content.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (dir / name).string(); }
    const std::filesystem::path& path() const { return dir; }

private:
    std::filesystem::path dir;
};

std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);

// "56 4C 4D 53 magic" -> the four bytes: on each line, the leading two-digit hex
// words are bytes and the rest of the line is a comment.
std::string fromHex(const std::string& hex);

// Writes `slot` with the library's writer into a file of `dir` and returns the
// file's bytes.
std::string saveToBytes(const GameSlotData& slot, const TempDir& dir);
// Puts `bytes` in a file of `dir` and reads it with the library's reader.
void loadFromBytes(const std::string& bytes, GameSlotData& slot, const TempDir& dir);
// The message of the exception loadFromBytes throws, or "" when it succeeds.
std::string loadError(const std::string& bytes, GameSlotData& slot, const TempDir& dir);

// A record unlike any sample or default, to see whether a failed read touched it.
void markSlot(GameSlotData& slot);

// The committed sample files.
std::string samplePath(const std::string& name);
std::string sampleBytes(const std::string& name);
