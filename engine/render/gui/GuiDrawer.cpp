#include "engine/render/gui/GuiDrawer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/Shader.h"

namespace engine {
namespace {

QuadVertex Corner(const ImDrawVert& v) {
  const ImU32 c = v.col;  // R in the low byte
  return QuadVertex{v.pos.x, v.pos.y, 0, v.uv.x, v.uv.y, 0, 0, static_cast<uint8_t>(c & 0xFF),
                    static_cast<uint8_t>((c >> 8) & 0xFF), static_cast<uint8_t>((c >> 16) & 0xFF),
                    static_cast<uint8_t>((c >> 24) & 0xFF)};
}

}  // namespace

GuiDrawer::GuiDrawer(GpuDevice& device) : _device(device) {}

GuiDrawer::~GuiDrawer() {
  if (_font.On(_device)) _device.DestroyTexture(_font.handle);
}

void GuiDrawer::UploadFont() {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  if (!_font.On(_device)) _font.Set(_device, _device.CreateTexture(width, height, SamplerState{}));
  // The atlas runs top row first, the device's textures bottom row first: the rows go in
  // reversed, and Draw reads v from the top.
  std::vector<Color32> rows(static_cast<size_t>(width) * height);
  const auto* atlas = reinterpret_cast<const Color32*>(pixels);
  for (int y = 0; y < height; ++y)
    std::copy_n(atlas + static_cast<size_t>(y) * width, width, rows.begin() + static_cast<size_t>(height - 1 - y) * width);
  _device.UpdateTexture(_font.handle, RectInt{0, 0, width, height}, rows.data(), width);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(_font.handle.id)));
}

void GuiDrawer::Draw(const ImDrawData& data) {
  if (data.TotalVtxCount == 0) return;
  // Every triangle is a quad whose fourth corner repeats the third: the quad's second triangle
  // has no area and draws nothing.
  _quads.clear();
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback) continue;  // the pass registers none
      for (unsigned int i = 0; i + 2 < cmd.ElemCount; i += 3) {
        const ImDrawIdx* tri = list.IdxBuffer.Data + cmd.IdxOffset + i;
        const ImDrawVert* verts = list.VtxBuffer.Data + cmd.VtxOffset;
        QuadVertex a = Corner(verts[tri[0]]), b = Corner(verts[tri[1]]), c = Corner(verts[tri[2]]);
        for (QuadVertex* v : {&a, &b, &c}) v->v = 1 - v->v;  // the atlas went in bottom row first
        _quads.insert(_quads.end(), {a, b, c, c});
      }
    }
  }
  if (_quads.empty()) return;
  Ref<Shader> shader = Shader::Find("UI/Default");
  const GpuProgram program = shader->ProgramFor(_device);
  const float width = data.DisplaySize.x, height = data.DisplaySize.y;
  const Matrix4x4 pixels = Matrix4x4::Ortho(data.DisplayPos.x, data.DisplayPos.x + width,
                                            data.DisplayPos.y + height, data.DisplayPos.y, -1, 1);
  ShaderValue values[2];
  values[0].vector = Vector4{1, 1, 0, 0};
  values[1].vector = Vector4{1, 1, 1, 1};
  _device.UploadQuads(_quads.data(), _quads.size() / 4);
  size_t first = 0;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    for (const ImDrawCmd& cmd : data.CmdLists[n]->CmdBuffer) {
      if (cmd.UserCallback) continue;
      const size_t count = cmd.ElemCount / 3;
      // The clip rectangle in whole pixels, turned to the device's bottom-left origin.
      const float left = std::max(cmd.ClipRect.x - data.DisplayPos.x, 0.0f);
      const float top = std::max(cmd.ClipRect.y - data.DisplayPos.y, 0.0f);
      const float right = std::min(cmd.ClipRect.z - data.DisplayPos.x, width);
      const float bottom = std::min(cmd.ClipRect.w - data.DisplayPos.y, height);
      if (count > 0 && right > left && bottom > top) {
        const int x0 = static_cast<int>(std::floor(left)), y0 = static_cast<int>(std::floor(top));
        const int x1 = static_cast<int>(std::ceil(right)), y1 = static_cast<int>(std::ceil(bottom));
        _device.SetScissor(RectInt{x0, static_cast<int>(height) - y1, x1 - x0, y1 - y0});
        values[0].texture = GpuTexture{static_cast<uint32_t>(reinterpret_cast<intptr_t>(cmd.GetTexID()))};
        _device.DrawQuads(program, pixels, values, first, count);
      }
      first += count;
    }
  }
  _device.SetScissor({});
}

}  // namespace engine
