#include "engine/render/PngReader.h"

#include <png.h>

#include <cstring>

#include "engine/render/Image.h"

namespace engine {

// The library reports errors through a callback that must not return; it jumps back to the
// setjmp of the step that was running (Guarded), whose frame holds no object to destroy.
struct PngReaderCallbacks {
  static void Error(png_structp png, png_const_charp message) {
    static_cast<PngReader*>(png_get_error_ptr(png))->error_ = message ? message : "damaged data";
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
  if (setjmp(png_jmpbuf(Png(png_)))) Fail(error_);
  step();
}

void PngReader::Fail(const std::string& reason) const {
  throw ImageError("Cannot read the picture " + path_ + ": " + reason);
}

PngReader::PngReader(const std::filesystem::path& path) : path_(path.string()) {
  file_ = std::fopen(path_.c_str(), "rb");
  if (!file_) throw ImageError("Cannot open the picture " + path_);
  png_byte signature[8] = {};
  if (std::fread(signature, 1, sizeof signature, file_) != sizeof signature || png_sig_cmp(signature, 0, 8) != 0) {
    std::fclose(file_);
    throw ImageError("Cannot read the picture " + path_ + ": not a PNG file");
  }
  png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, PngReaderCallbacks::Error, PngReaderCallbacks::Warning);
  info_ = png_ ? png_create_info_struct(Png(png_)) : nullptr;
  if (!info_) {
    Close();
    throw ImageError("Cannot read the picture " + path_ + ": out of memory");
  }
  try {
    Guarded([&] {
      png_init_io(Png(png_), file_);
      png_set_sig_bytes(Png(png_), 8);
      png_set_user_limits(Png(png_), kLargestSide, kLargestSide);
      png_set_keep_unknown_chunks(Png(png_), PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
      png_read_info(Png(png_), Info(info_));
      const uint64_t pixels = uint64_t{png_get_image_width(Png(png_), Info(info_))} *
                              png_get_image_height(Png(png_), Info(info_));
      if (pixels > kMaxPixelCount) {
        error_ = std::to_string(png_get_image_width(Png(png_), Info(info_))) + "x" +
                 std::to_string(png_get_image_height(Png(png_), Info(info_))) +
                 " pixels, more than any screen needs (" + std::to_string(kMaxPixelCount) + " at most)";
        png_longjmp(Png(png_), 1);
      }
      hasAlpha_ = (png_get_color_type(Png(png_), Info(info_)) & PNG_COLOR_MASK_ALPHA) != 0 ||
                  png_get_valid(Png(png_), Info(info_), PNG_INFO_tRNS) != 0;
      png_set_expand(Png(png_));  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
      png_set_strip_16(Png(png_));
      png_set_gray_to_rgb(Png(png_));
      png_set_add_alpha(Png(png_), 0xFF, PNG_FILLER_AFTER);
      interlaced_ = png_set_interlace_handling(Png(png_)) > 1;
      png_read_update_info(Png(png_), Info(info_));
    });
  } catch (...) {
    Close();
    throw;
  }
  width_ = static_cast<int>(png_get_image_width(Png(png_), Info(info_)));
  height_ = static_cast<int>(png_get_image_height(Png(png_), Info(info_)));
  if (png_get_rowbytes(Png(png_), Info(info_)) != static_cast<size_t>(width_) * 4) {
    Close();
    throw ImageError("Cannot read the picture " + path_ + ": its pixels do not convert to RGBA");
  }
}

PngReader::~PngReader() { Close(); }

void PngReader::Close() {
  if (png_) {
    png_structp png = Png(png_);
    png_infop info = Info(info_);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    png_ = info_ = nullptr;
  }
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void PngReader::ReadRow(uint8_t* rgba) {
  if (rowsRead_ >= height_) Fail("read past its last row");
  const size_t rowBytes = static_cast<size_t>(width_) * 4;
  if (!interlaced_) {
    Guarded([&] { png_read_row(Png(png_), rgba, nullptr); });
  } else {
    if (whole_.empty()) {
      whole_.resize(rowBytes * static_cast<size_t>(height_));
      std::vector<png_bytep> rows(static_cast<size_t>(height_));
      for (int y = 0; y < height_; ++y) rows[static_cast<size_t>(y)] = whole_.data() + rowBytes * static_cast<size_t>(y);
      Guarded([&] { png_read_image(Png(png_), rows.data()); });
    }
    std::memcpy(rgba, whole_.data() + rowBytes * static_cast<size_t>(rowsRead_), rowBytes);
  }
  ++rowsRead_;
}

}  // namespace engine
