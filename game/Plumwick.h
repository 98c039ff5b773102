// What the program shows of the game before any scene: its window's title.
#pragma once

namespace plumwick {

const char* WindowTitle();

}  // namespace plumwick
