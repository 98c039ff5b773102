// WindowIcon: the game's icon on its window (the title bar, the task bar, the window switcher),
// read from the PNG the build rasterises from the logo.
#pragma once

#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>

#include "engine/render/Image.h"

namespace app {

// The file, relative to a content root, that the window's icon is read from.
inline constexpr const char* kWindowIconFile = "icon.png";

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A surface of the image's pixels, top row first as SDL expects; it keeps its own copy.
SurfacePtr IconSurface(const engine::Image& image);

// Sets the window's icon from the PNG; a missing or unreadable file is a warning, the window
// then keeps the desktop's default icon.
void SetWindowIcon(SDL_Window* window, const std::filesystem::path& png);

}  // namespace app
