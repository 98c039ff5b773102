// IntVector2: a grid cell, two whole numbers; equal when both are. In scene files {"x": 1, "y": 2}.
#pragma once

#include <cstdint>

#include "engine/core/FieldCodec.h"

namespace plumwick {

struct IntVector2 {
  int32_t x = 0;
  int32_t y = 0;

  bool operator==(const IntVector2&) const = default;

  static void DescribeRecord(engine::RecordDescription<IntVector2>& r) {
    r.Field("x", &IntVector2::x).Field("y", &IntVector2::y);
  }
};

}  // namespace plumwick
