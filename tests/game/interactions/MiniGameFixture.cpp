/*
 * Makes RecordAction available to scene documents under its type name.
 */
#include "tests/game/interactions/MiniGameFixture.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(RecordAction, "RecordAction")
