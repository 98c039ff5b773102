#include "game/Plumwick.h"

namespace plumwick {

const char* WindowTitle() { return "plumwick"; }

}  // namespace plumwick
