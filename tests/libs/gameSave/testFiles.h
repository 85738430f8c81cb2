#pragma once

#include "fileBytes.h"
#include "gameSave/gameSlotData.h"
#include "slotComparison.h"
#include "slotRecords.h"
#include "tempFolder.h"

#include <gtest/gtest.h>

#include <string>

// "56 4C 4D 53 magic" -> the four bytes: on each line, the leading two-digit hex
// words are bytes and the rest of the line is a comment.
std::string fromHex(const std::string& hex);

// Writes `slot` with the library's writer into a file of `dir` and returns the
// file's bytes.
std::string saveToBytes(const GameSlotData& slot, const TempFolder& dir);
// Puts `bytes` in a file of `dir` and reads it with the library's reader.
void loadFromBytes(const std::string& bytes, GameSlotData& slot, const TempFolder& dir);
// The message of the exception loadFromBytes throws, or "" when it succeeds.
std::string loadError(const std::string& bytes, GameSlotData& slot, const TempFolder& dir);

// The committed sample files.
std::string samplePath(const std::string& name);
std::string sampleBytes(const std::string& name);
