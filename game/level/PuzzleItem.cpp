#include "game/level/PuzzleItem.h"

namespace plumwick {

ENGINE_REGISTER_COMPONENT(plumwick::PuzzleItem, "PuzzleItem")

}  // namespace plumwick
