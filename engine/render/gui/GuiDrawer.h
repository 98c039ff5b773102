// GuiDrawer: draws the immediate-mode GUI's draw lists with the engine's own GpuDevice — each
// command's triangles as textured, tinted quads (the last corner repeated) in "UI/Default", inside
// the command's clip rectangle, in the GUI's pixel space (origin top-left). The GUI's one font
// atlas becomes one device texture, made with the pass and freed with it.
//
// Because it draws like everything else, the deferred and null devices and both GL profiles take
// the GUI the same way, and nothing else changes the GL state behind the device.
#pragma once

#include <vector>

#include "engine/render/gpu/GpuDevice.h"

struct ImDrawData;

namespace engine {

class GuiDrawer {
 public:
  explicit GuiDrawer(GpuDevice& device);
  ~GuiDrawer();
  GuiDrawer(const GuiDrawer&) = delete;
  GuiDrawer& operator=(const GuiDrawer&) = delete;

  // Builds the current GUI context's font atlas into a device texture and hands the GUI its id.
  void UploadFont();
  // Draws a frame's lists into the bound target, whose size is the GUI's display size.
  void Draw(const ImDrawData& data);

 private:
  GpuDevice& _device;
  DeviceResource<GpuTexture> _font;
  std::vector<QuadVertex> _quads;  // kept between frames: no allocation once it is big enough
};

}  // namespace engine
