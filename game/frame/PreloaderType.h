// PreloaderType: which loading screen covers a scene change; None shows none.
#pragma once

#include <cstdint>

namespace plumwick {

enum class PreloaderType : int32_t { Main = 0, Fade = 1, None = 2 };

const char* PreloaderTypeName(PreloaderType type);

}  // namespace plumwick
