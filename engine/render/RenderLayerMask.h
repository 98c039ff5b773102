// RenderLayerMask: a set of render layers (bit n = layer n), as a camera's culling mask. In scene
// files it is an integer (-1: every layer), a list of layer names from content/project.json,
// e.g. "cullingMask": ["Default", "Water"], or every layer but some: {"except": ["Overlay"]}.
#pragma once

#include <cstdint>

#include "engine/core/FieldCodec.h"

namespace engine {

struct RenderLayerMask {
  int32_t bits = -1;  // every layer

  bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(bits) >> layer) & 1u); }
};

template <>
struct FieldCodec<RenderLayerMask> {
  // See the banner; an unknown layer name is a file error.
  static void Read(const nlohmann::json& j, RenderLayerMask& out, ReadContext& ctx);
  static void Copy(const RenderLayerMask& from, RenderLayerMask& to, CloneContext&) { to = from; }
};

}  // namespace engine
