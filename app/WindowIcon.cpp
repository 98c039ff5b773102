/*
 * Loads a PNG, copies it into an SDL surface of the same size and hands that to the window. Every
 * expected failure ends in a logged warning, so the game runs on without its icon.
 */
#include "WindowIcon.h"

#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace app {

SurfacePtr IconSurface(const engine::Image& image) {
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, image.Width(), image.Height(), 32, SDL_PIXELFORMAT_RGBA32));
  // The empty pointer tells SetWindowIcon to report SDL's error.
  if (!surface) return surface;
  // Image rows are packed at 4 bytes a pixel, while the surface's pitch may include padding, so
  // rows are copied singly. With 3 rows, surface row 0 takes image row 2.
  const size_t rowBytes = static_cast<size_t>(image.Width()) * 4;
  auto* target = static_cast<uint8_t*>(surface->pixels);
  // The image's rows run bottom-up; the surface's top-down.
  for (int row = 0; row < image.Height(); ++row)
    std::memcpy(target + static_cast<size_t>(row) * surface->pitch,
                image.Bytes() + static_cast<size_t>(image.Height() - 1 - row) * rowBytes, rowBytes);
  return surface;
}

void SetWindowIcon(SDL_Window* window, const std::filesystem::path& png) {
  if (png.empty()) {
    engine::Log::Warning(std::string("No window icon: no content folder has ") + kWindowIconFile);
    return;
  }
  try {
    SurfacePtr surface = IconSurface(engine::Image::LoadPng(png));
    if (!surface) {
      engine::Log::Warning(std::string("No window icon: ") + SDL_GetError());
      return;
    }
    SDL_SetWindowIcon(window, surface.get());
  } catch (const engine::ImageError& e) {
    engine::Log::Warning(std::string("No window icon: ") + e.what());
  }
}

}  // namespace app
