// The game's version: the replay files name it, and the build reads it from here for the
// software centre's metadata and the Debian package.
#pragma once

namespace app {

inline constexpr const char* kGameVersion = "0.1.0";

}  // namespace app
