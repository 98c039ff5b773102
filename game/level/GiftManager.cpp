#include "game/level/GiftManager.h"

#include "engine/core/ComponentRegistry.h"

namespace plumwick {

ENGINE_REGISTER_COMPONENT(plumwick::GiftManager, "GiftManager")

}  // namespace plumwick
