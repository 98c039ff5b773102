/*
 * Makes the optional piece-size factor available to puzzle packs by name.
 */
#include "game/level/PuzzleItem.h"

ENGINE_REGISTER_COMPONENT(plumwick::PuzzleItem, "PuzzleItem")
