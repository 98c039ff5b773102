#include "engine/render/PngReader.h"

#include <png.h>

#include <cstring>

#include "engine/render/Image.h"

namespace engine {

// The library reports errors through a callback that must not return; it jumps back to the
// setjmp of the step that was running (Guarded), whose frame holds no object to destroy.
struct PngReaderCallbacks {
  static void Error(png_structp png, png_const_charp message) {
    static_cast<PngReader*>(png_get_error_ptr(png))->_error = message ? message : "damaged data";
    png_longjmp(png, 1);
  }
  // Warnings (an unknown chunk, a wrong checksum in an ancillary chunk) do not stop the picture.
  static void Warning(png_structp, png_const_charp) {}
};

namespace {

png_structp Png(void* p) { return static_cast<png_structp>(p); }
png_infop Info(void* p) { return static_cast<png_infop>(p); }

// Larger sides than this are refused before anything is allocated for them.
constexpr png_uint_32 kLargestSide = 1u << 15;

// Texts, colour profiles and the like are never used: they are skipped unread, so that no file
// can make the reader inflate megabytes of them. Each name ends with its zero.
constexpr png_byte kSkippedChunks[] = "iCCP\0iTXt\0tEXt\0zTXt\0sPLT\0eXIf";
constexpr int kSkippedChunkCount = 6;

}  // namespace

template <typename Step>
void PngReader::Guarded(Step step) {
  if (setjmp(png_jmpbuf(Png(_png)))) Fail(_error);
  step();
}

void PngReader::Fail(const std::string& reason) const {
  throw ImageError("Cannot read the picture " + _path + ": " + reason);
}

PngReader::PngReader(const std::filesystem::path& path) : _path(path.string()) {
  _file = std::fopen(_path.c_str(), "rb");
  if (!_file) throw ImageError("Cannot open the picture " + _path);
  png_byte signature[8] = {};
  if (std::fread(signature, 1, sizeof signature, _file) != sizeof signature || png_sig_cmp(signature, 0, 8) != 0) {
    std::fclose(_file);
    throw ImageError("Cannot read the picture " + _path + ": not a PNG file");
  }
  _png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, PngReaderCallbacks::Error, PngReaderCallbacks::Warning);
  _info = _png ? png_create_info_struct(Png(_png)) : nullptr;
  if (!_info) {
    Close();
    throw ImageError("Cannot read the picture " + _path + ": out of memory");
  }
  try {
    Guarded([&] {
      png_init_io(Png(_png), _file);
      png_set_sig_bytes(Png(_png), 8);
      png_set_user_limits(Png(_png), kLargestSide, kLargestSide);
      png_set_keep_unknown_chunks(Png(_png), PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
      png_read_info(Png(_png), Info(_info));
      _hasAlpha = (png_get_color_type(Png(_png), Info(_info)) & PNG_COLOR_MASK_ALPHA) != 0 ||
                  png_get_valid(Png(_png), Info(_info), PNG_INFO_tRNS) != 0;
      png_set_expand(Png(_png));  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
      png_set_strip_16(Png(_png));
      png_set_gray_to_rgb(Png(_png));
      png_set_add_alpha(Png(_png), 0xFF, PNG_FILLER_AFTER);
      _interlaced = png_set_interlace_handling(Png(_png)) > 1;
      png_read_update_info(Png(_png), Info(_info));
    });
  } catch (...) {
    Close();
    throw;
  }
  _width = static_cast<int>(png_get_image_width(Png(_png), Info(_info)));
  _height = static_cast<int>(png_get_image_height(Png(_png), Info(_info)));
  if (png_get_rowbytes(Png(_png), Info(_info)) != static_cast<size_t>(_width) * 4) {
    Close();
    throw ImageError("Cannot read the picture " + _path + ": its pixels do not convert to RGBA");
  }
}

PngReader::~PngReader() { Close(); }

void PngReader::Close() {
  if (_png) {
    png_structp png = Png(_png);
    png_infop info = Info(_info);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    _png = _info = nullptr;
  }
  if (_file) std::fclose(_file);
  _file = nullptr;
}

void PngReader::ReadRow(uint8_t* rgba) {
  if (_rowsRead >= _height) Fail("read past its last row");
  const size_t rowBytes = static_cast<size_t>(_width) * 4;
  if (!_interlaced) {
    Guarded([&] { png_read_row(Png(_png), rgba, nullptr); });
  } else {
    if (_whole.empty()) {
      _whole.resize(rowBytes * static_cast<size_t>(_height));
      std::vector<png_bytep> rows(static_cast<size_t>(_height));
      for (int y = 0; y < _height; ++y) rows[static_cast<size_t>(y)] = _whole.data() + rowBytes * static_cast<size_t>(y);
      Guarded([&] { png_read_image(Png(_png), rows.data()); });
    }
    std::memcpy(rgba, _whole.data() + rowBytes * static_cast<size_t>(_rowsRead), rowBytes);
  }
  ++_rowsRead;
}

}  // namespace engine
