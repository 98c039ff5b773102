/*
 * Makes the keeper of open pack and level counts available to the engine by name.
 */
#include "game/level/GiftManager.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(plumwick::GiftManager, "GiftManager")
