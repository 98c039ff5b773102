#include "game/menus/MainMenuPages.h"

namespace plumwick {

ENGINE_REGISTER_COMPONENT(plumwick::MainMenuPages, "MainMenuPages")

}  // namespace plumwick
