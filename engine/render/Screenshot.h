// Screenshot: the frame being drawn, read back from the window and written as a PNG — what
// `--screenshot FILE@FRAME` produces.
//
// Notes
// - Call it after the frame is drawn and before Window::SwapBuffers (the back buffer is read).
// - On the null device the picture is the window's last clear colour.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/render/Image.h"
#include "engine/render/gpu/GpuDevice.h"

namespace engine {

// Reads the window's width x height pixels (drawable size).
Image CaptureScreen(GpuDevice& device, int width, int height);
// Captures and writes the PNG; throws ImageError when the file cannot be written.
void SaveScreenshot(GpuDevice& device, int width, int height, const std::filesystem::path& path);

struct ScreenshotRequest {
  std::filesystem::path file;
  int frame = 0;  // the frame number (0 = the first frame) after which to capture
};
// Parses "FILE@FRAME" ("shot.png@120"); a missing or bad frame number, or an empty file, gives
// nothing. The last '@' separates, so file names may contain '@'.
std::optional<ScreenshotRequest> ParseScreenshotRequest(std::string_view argument);

}  // namespace engine
