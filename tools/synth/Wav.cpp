/*
 * Writes a buffer as a 16-bit PCM WAV file. The whole file is built in memory and each sample
 * checked first, so a sample out of range throws before the disk is touched.
 */
#include "tools/synth/Wav.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {
namespace {

// WAV numbers are stored low byte first, whatever the machine's own order.
void Put16(std::vector<char>& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void Put32(std::vector<char>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}
void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

void WriteWav(const std::filesystem::path& file, const Buffer& buffer) {
  const uint32_t channels = static_cast<uint32_t>(buffer.Channels());
  const uint32_t dataBytes = static_cast<uint32_t>(buffer.Data().size() * 2);
  std::vector<char> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, channels);
  Put32(out, kRate);
  Put32(out, kRate * channels * 2);
  Put16(out, channels * 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (float v : buffer.Data()) {
    // Written as a negation so that NaN, which fails every comparison, is refused as well.
    if (!(v >= -1.0f && v <= 1.0f))
      throw std::runtime_error(file.string() + ": a sample of " + std::to_string(v) + " would clip");
    // Full scale is 32767 both ways, so -1 becomes -32767, stored as 0x8001.
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0f))));
  }
  std::filesystem::create_directories(file.parent_path());
  std::ofstream stream(file, std::ios::binary);
  stream.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!stream) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace synth
