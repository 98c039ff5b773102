// Preview: a picture of a pack for the developer's eye — the pieces tinted in turn over a
// picture of the 1280x720 view, each outline drawn dark, the frame outside the area dimmed.
#pragma once

#include <filesystem>
#include <vector>

#include "tools/jigsaw/PackMasks.h"
#include "tools/jigsaw/PngFile.h"

namespace jigsaw {

// `picture` may be empty: a plain sky and meadow stand in for it. Any other size is stretched
// over the view.
void WritePreview(const std::filesystem::path& file, const std::vector<PieceMask>& masks, const RgbImage& picture);

}  // namespace jigsaw
