#pragma once

#include "gameSave/gameSlotData.h"

// The editor's current slot.
class GameSaveSlots
{
public:
    GameSlotData slot;
};
