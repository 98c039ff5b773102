// DirtyRegions: the few rectangles a partial redraw of the window goes through — the places that
// changed, merged where one rectangle costs little more than two (each rectangle is one more
// pass over the frame's drawing, each pixel one more pixel drawn).
#pragma once

#include <vector>

#include "engine/render/gpu/GpuTypes.h"

namespace engine {

// Rectangles covering every one of `rects` (none: none), at most `maxRects` of them: overlapping
// ones are merged, then those whose merged rectangle adds fewest pixels, until no merge adds
// fewer than `passCost` pixels and at most `maxRects` are left.
std::vector<RectInt> CoverRegions(std::vector<RectInt> rects, size_t maxRects = 8, long long passCost = 16384);

// The pixels the rectangles cover together, counting overlaps once per rectangle.
long long AreaOf(const std::vector<RectInt>& rects);

}  // namespace engine
