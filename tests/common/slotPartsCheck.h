#pragma once

#include "gameSave/slotParts.h"

#include <string>

// Checks of a slot's parts (gameSave/slotParts.h), shared by the tests and
// the fuzz targets. Each returns what is wrong, or "" when nothing is.

// `made` is exactly `fileBytes`, and its parts cover every byte once, in
// order, from the magic tag to the checksum, partAt finding each byte's part.
std::string partsCoverageProblem(const SlotBytes& made, const std::string& fileBytes);

// The slot's reader, cut off one byte before the end of each part that holds
// bytes, says it was reading that part at that part's offset.
std::string partsOffsetProblem(const SlotBytes& made);
