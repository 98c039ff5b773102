/*
 * Reads the window's pixels back through the GPU device, saves them as a PNG, and splits a
 * screenshot argument into its file and frame.
 */
#include "engine/render/Screenshot.h"

#include <charconv>

namespace engine {

Image CaptureScreen(GpuDevice& device, int width, int height) {
  return device.ReadPixels(GpuRenderTarget{}, {0, 0, width, height});
}

void SaveScreenshot(GpuDevice& device, int width, int height, const std::filesystem::path& path) {
  CaptureScreen(device, width, height).SavePng(path);
}

std::optional<ScreenshotRequest> ParseScreenshotRequest(std::string_view argument) {
  const size_t at = argument.rfind('@');
  if (at == std::string_view::npos || at == 0 || at + 1 >= argument.size()) return std::nullopt;
  const std::string_view number = argument.substr(at + 1);
  int frame = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), frame);
  // from_chars stops at the first character that is no digit, so the end check turns away
  // "shot.png@12x"; a number too large for int sets the error.
  if (error != std::errc() || end != number.data() + number.size() || frame < 0) return std::nullopt;
  return ScreenshotRequest{std::filesystem::path(std::string(argument.substr(0, at))), frame};
}

}  // namespace engine
