/*
 * Registers the page holder under the name "MainMenuPages"; its accessors are inline.
 */
#include "game/menus/MainMenuPages.h"

ENGINE_REGISTER_COMPONENT(plumwick::MainMenuPages, "MainMenuPages")
