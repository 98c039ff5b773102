// PngReader: reads a PNG file a row at a time, as RGBA8, so that a large picture can be reduced
// or copied while it is read without its whole decoded image ever being held twice.
//
// Notes
// - Any bit depth and colour type is converted to 8-bit straight RGBA (grey to RGB, palette and
//   low bit depths expanded, transparency chunks to alpha, 16 bits cut to 8, opaque alpha added).
// - Rows come top-down, as the file stores them. An interlaced file is decoded whole on the first
//   row asked for (its rows are only complete after the last pass) and then handed out the same way.
// - Every failure (a missing file, no PNG, damage anywhere in the data) throws ImageError naming
//   the file and the reason; the reader is unusable afterwards.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class PngReader {
 public:
  // Opens the file and reads its header.
  explicit PngReader(const std::filesystem::path& path);
  ~PngReader();
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  int Width() const { return _width; }
  int Height() const { return _height; }
  // True when the file has an alpha channel or a transparent colour (its pixels may be see-through;
  // without, every pixel comes out with alpha 255).
  bool HasAlpha() const { return _hasAlpha; }

  // Decodes the next row, top-down, into `rgba` (Width() * 4 bytes).
  void ReadRow(uint8_t* rgba);

 private:
  // Runs a step of the PNG library, turning its errors into ImageError.
  template <typename Step>
  void Guarded(Step step);
  [[noreturn]] void Fail(const std::string& reason) const;
  void Close();

  std::string _path;
  std::FILE* _file = nullptr;
  void* _png = nullptr;   // the library's read state
  void* _info = nullptr;  // and its header information
  std::string _error;     // the library's last message
  int _width = 0;
  int _height = 0;
  int _rowsRead = 0;
  bool _interlaced = false;
  bool _hasAlpha = false;
  std::vector<uint8_t> _whole;  // an interlaced picture, decoded at once

  friend struct PngReaderCallbacks;
};

}  // namespace engine
