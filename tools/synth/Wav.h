// Wav: writes a buffer as a 16-bit PCM WAV file at the synthesiser's rate.
#pragma once

#include <filesystem>

#include "tools/synth/Signal.h"

namespace synth {

// Rounds each sample to 16 bits. Throws std::runtime_error when the file cannot be written or a
// sample lies outside -1..1 (it would clip).
void WriteWav(const std::filesystem::path& file, const Buffer& buffer);

}  // namespace synth
