/*
 * Reads a render layer mask from scene JSON into 32 bits, from a whole number, a list of layer
 * names or an "except" object. Both name forms go through one helper, and the "except" form
 * inverts its result.
 */
#include "engine/render/RenderLayerMask.h"

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/ProjectSettings.h"

namespace engine {

void FieldCodec<RenderLayerMask>::Read(const nlohmann::json& j, RenderLayerMask& out, ReadContext& ctx) {
  if (j.is_number_integer()) {
    // Written signed (-1: every layer) or unsigned; either way 32 bits, never cut from more.
    if (!IsWholeNumberIn(j, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max()))
      ctx.Fail("expected a mask of 32 bits");
    // Going through uint32_t keeps the bit pattern, so -1 and 4294967295 both end as all 32 bits
    // set.
    out.bits = static_cast<int32_t>(static_cast<uint32_t>(j.get<int64_t>()));
    return;
  }
  auto namesToBits = [&ctx](const nlohmann::json& names) {
    uint32_t bits = 0;
    for (const auto& name : names) {
      if (!name.is_string()) ctx.Fail("expected render layer names");
      int layer = LayerMask::NameToLayer(name.get<std::string>());
      if (layer < 0 || layer >= 32) ctx.Fail("unknown render layer \"" + name.get<std::string>() + "\"");
      bits |= 1u << layer;
    }
    return bits;
  };
  if (j.is_array()) {
    out.bits = static_cast<int32_t>(namesToBits(j));
  } else if (j.is_object() && j.size() == 1 && j.contains("except") && j["except"].is_array()) {
    // If "Overlay" were layer 5, the helper would give 0x20 and the mask 0xFFFFFFDF. An empty list
    // gives every layer.
    out.bits = static_cast<int32_t>(~namesToBits(j["except"]));
  } else {
    ctx.Fail(R"(expected a layer mask: a whole number, a list of render layer names or {"except": [names]})");
  }
}

}  // namespace engine
