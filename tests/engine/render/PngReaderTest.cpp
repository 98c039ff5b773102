// PNG files of every colour type and depth read as straight RGBA8, row by row or reduced while
// they are read, and damaged ones fail with the file's name.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/ImageReducer.h"
#include "engine/render/PngReader.h"
#include "tests/engine/services/TempFolder.h"

namespace engine {
namespace {

// Writes a PNG of the given colour type and depth whose stored samples come from `sample(x, y, c)`
// (c counts the channels of that colour type; palette files get `palette` and `alphas`).
struct PngFormat {
  const char* name;
  // One of libpng's PNG_COLOR_TYPE values. It decides how many channels `sample` is asked for.
  int colourType;
  // Bits per channel, not per pixel.
  int bitDepth;
  bool interlaced = false;
};

// Fills all rows in memory in the file's own sample layout and then hands them to libpng in one
// call. Samples are stored as given, without scaling: for 1 bit grey `sample` returns 0 or 1, for
// a palette the index of an entry. Row 0 is the top of the picture.
void WritePng(const std::filesystem::path& path, const PngFormat& f, int width, int height,
              const std::function<int(int, int, int)>& sample, const std::vector<png_color>& palette = {},
              const std::vector<png_byte>& alphas = {}) {
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  // A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_NE(file, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), f.bitDepth,
               f.colourType, f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Palette and alphas must be set before png_write_info, which writes the chunks that come ahead
  // of the pixels.
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  // The list may be shorter than the palette: entries without an alpha are opaque.
  if (!alphas.empty()) png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  png_write_info(png, info);
  const int channels = png_get_channels(png, info);
  // Counts packed samples, rounded up to whole bytes: five pixels of 4 bits take 3 bytes, five of
  // 1 bit take 1.
  const size_t rowBytes = png_get_rowbytes(png, info);
  // The rows have to start at zero because packed samples are combined into their bytes with OR.
  std::vector<std::vector<png_byte>> rows(static_cast<size_t>(height), std::vector<png_byte>(rowBytes, 0));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        // The sample's place in its row, counted in samples rather than bytes: channel 1 of pixel
        // 2 in RGBA is 2 * 4 + 1 = 9.
        const int v = sample(x, y, c), index = x * channels + c;
        png_byte* row = rows[static_cast<size_t>(y)].data();
        // PNG stores 16 bit samples with the high byte first.
        if (f.bitDepth == 16) {
          row[2 * index] = static_cast<png_byte>(v >> 8);
          row[2 * index + 1] = static_cast<png_byte>(v & 255);
        } else if (f.bitDepth == 8) {
          row[index] = static_cast<png_byte>(v);
        } else {  // packed, high bits first
          // With 4 bits, sample 0 is shifted by 8 - 4 * 1 = 4 into the high half and sample 1 by 0
          // into the low half. With 1 bit, sample 3 is shifted by 4.
          const int perByte = 8 / f.bitDepth, shift = 8 - f.bitDepth * (index % perByte + 1);
          row[index / perByte] = static_cast<png_byte>(row[index / perByte] | (v << shift));
        }
      }
    }
  }
  // libpng takes an array of row pointers, so `rows` must stay alive and unchanged until the image
  // is written.
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  // Runs all the Adam7 passes itself when the file is interlaced, which is why whole rows are
  // kept.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

class PngReaderTest : public ::testing::Test {
 protected:
  std::filesystem::path Path(const std::string& name) const { return folder.Path() / name; }
  testing_support::TempFolder folder;
};

// Every colour type comes out as straight RGBA8 with the top row of the file at the top.
TEST_F(PngReaderTest, EveryColourTypeAndDepthReadsAsRgba8) {
  // An odd width makes the packed rows end in the middle of a byte, and unequal sides would reveal
  // swapped axes.
  constexpr int kWidth = 5, kHeight = 3;
  struct Case {
    PngFormat format;
    // Gives the stored value at (x, y from the top, channel), in the range of the format's bit
    // depth.
    std::function<int(int, int, int)> sample;
    std::function<Color32(int, int)> expected;  // at (x, y from the top)
  } cases[] = {
      {{"RGBA 8", PNG_COLOR_TYPE_RGBA, 8}, [](int x, int y, int c) { return c == 3 ? 40 * y : 50 * x + c; },
       [](int x, int y) { return Color32{uint8_t(50 * x), uint8_t(50 * x + 1), uint8_t(50 * x + 2), uint8_t(40 * y)}; }},
      {{"RGB 8", PNG_COLOR_TYPE_RGB, 8}, [](int x, int y, int c) { return 10 * x + 60 * y + c; },
       [](int x, int y) {
         return Color32{uint8_t(10 * x + 60 * y), uint8_t(10 * x + 60 * y + 1), uint8_t(10 * x + 60 * y + 2), 255};
       }},
      {{"grey 8", PNG_COLOR_TYPE_GRAY, 8}, [](int x, int y, int) { return 20 * x + y; },
       [](int x, int y) { return Color32{uint8_t(20 * x + y), uint8_t(20 * x + y), uint8_t(20 * x + y), 255}; }},
      {{"grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8}, [](int x, int y, int c) { return c ? 255 - x : 30 * y; },
       [](int x, int y) { return Color32{uint8_t(30 * y), uint8_t(30 * y), uint8_t(30 * y), uint8_t(255 - x)}; }},
      {{"grey 1 bit", PNG_COLOR_TYPE_GRAY, 1}, [](int x, int y, int) { return (x + y) & 1; },
       [](int x, int y) { return (x + y) & 1 ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 255}; }},
      {{"RGBA 16", PNG_COLOR_TYPE_RGBA, 16}, [](int x, int, int c) { return c == 3 ? 0xFFFF : (x * 50 + c) << 8 | 0x7F; },
       [](int x, int) { return Color32{uint8_t(x * 50), uint8_t(x * 50 + 1), uint8_t(x * 50 + 2), 255}; }},
      {{"RGBA 8 interlaced", PNG_COLOR_TYPE_RGBA, 8, true}, [](int x, int y, int c) { return 17 * x + 41 * y + c; },
       [](int x, int y) {
         const int v = 17 * x + 41 * y;
         return Color32{uint8_t(v), uint8_t(v + 1), uint8_t(v + 2), uint8_t(v + 3)};
       }},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same file, so the failure messages carry the name of the format.
    const auto path = Path("format.png");
    WritePng(path, c.format, kWidth, kHeight, c.sample);
    const Image image = Image::LoadPng(path);
    ASSERT_EQ(image.Width(), kWidth) << c.format.name;
    ASSERT_EQ(image.Height(), kHeight) << c.format.name;
    // Image row 0 is the bottom one while `expected` counts from the top: file row 0 is found at
    // image row 2.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        ASSERT_EQ(image.At(x, kHeight - 1 - y), c.expected(x, y)) << c.format.name << " at " << x << "," << y;
  }
  // A palette with transparency: its entries' colours and their alphas.
  const auto path = Path("palette.png");
  // The indices run 0, 1, 2, 0, 1 in each row. Two alphas for three colours check that the third
  // entry reads as opaque.
  WritePng(path, {"palette", PNG_COLOR_TYPE_PALETTE, 4}, kWidth, kHeight, [](int x, int, int) { return x % 3; },
           {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {0, 128});
  const Image image = Image::LoadPng(path);
  EXPECT_EQ(image.At(0, 0), (Color32{255, 0, 0, 0}));
  EXPECT_EQ(image.At(1, 0), (Color32{0, 255, 0, 128}));
  EXPECT_EQ(image.At(2, 0), (Color32{0, 0, 255, 255}));
}

// Reducing while reading gives the pixels of reducing the whole picture afterwards.
TEST_F(PngReaderTest, ReducingWhileReadingMatchesReducingTheWholePicture) {
  // Both sides are odd and the alpha varies from 0 to 240, so colours and alpha both change from
  // pixel to pixel.
  Image picture(37, 23);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      picture.At(x, y) = {uint8_t(x * 7 + y), uint8_t(y * 11), uint8_t((x * y) & 255), uint8_t((x + 3 * y) % 5 * 60)};
  const auto path = Path("reduced.png");
  picture.SavePng(path);
  // The sizes include shrinking only the width (36 x 23), only the height (37 x 22), everything to
  // one pixel, and no reduction at all (37 x 23).
  struct Size {
    int width, height;
  } sizes[] = {{11, 7}, {36, 23}, {37, 22}, {1, 1}, {37, 23}, {19, 12}};
  for (const Size& s : sizes) {
    // Each size opens the file anew, so its reading starts at the first row.
    PngReader reader(path);
    const Image read = Image::ReadPng(reader, s.width, s.height);
    const Image after = picture.Reduced(s.width, s.height);
    ASSERT_EQ(read.Width(), after.Width()) << s.width << "x" << s.height;
    ASSERT_EQ(read.Height(), after.Height()) << s.width << "x" << s.height;
    // Compared exactly: both ways have to round alike, not just come close.
    EXPECT_EQ(read.Pixels(), after.Pixels()) << s.width << "x" << s.height;
  }
}

// A result pixel that straddles source rows and columns weighs each by the area it covers.
TEST(ImageReducerTest, PixelsAcrossRowAndColumnBoundariesWeighTheAreaTheyCover) {
  // 3 x 3 grey values to 2 x 2: the top-left result covers 1.5 x 1.5 source pixels, the
  // middle row and column by half.
  const uint8_t grey[3][3] = {{0, 90, 180}, {30, 120, 210}, {60, 150, 240}};  // [row from the top][x]
  // Takes the source size, then the result size. Rows go in from the top, and all three are added
  // before Take.
  ImageReducer reducer(3, 3, 2, 2);
  for (const auto& row : grey) {
    Color32 pixels[3];
    for (int x = 0; x < 3; ++x) pixels[x] = {row[x], row[x], row[x], 255};
    reducer.AddRow(pixels);
  }
  const Image out = reducer.Take();
  // The weights add up to 1.5 x 1.5 = 2.25: (0 + 45 + 15 + 30) / 2.25 = 40.
  const float topLeft = (1.0f * 0 + 0.5f * 90 + 0.5f * 30 + 0.25f * 120) / 2.25f;
  // The same weights mirrored to the opposite corner: (30 + 105 + 75 + 240) / 2.25 = 200.
  const float bottomRight = (0.25f * 120 + 0.5f * 210 + 0.5f * 150 + 1.0f * 240) / 2.25f;
  // The rows were added from the top but the image counts from the bottom, so the top-left result
  // is at (0, 1).
  EXPECT_EQ(out.At(0, 1).r, static_cast<uint8_t>(std::lround(topLeft)));
  EXPECT_EQ(out.At(1, 0).r, static_cast<uint8_t>(std::lround(bottomRight)));
  EXPECT_EQ(out.At(0, 1).a, 255);
}

TEST_F(PngReaderTest, DamagedFilesFailWithTheirNameAndReason) {
  Image picture(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) picture.At(x, y) = {uint8_t(x * 4), uint8_t(y * 4), uint8_t(x ^ y), 255};
  const auto whole = Path("whole.png");
  picture.SavePng(whole);
  std::ifstream in(whole, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto write = [&](const std::string& name, const std::string& content) {
    std::ofstream(Path(name), std::ios::binary) << content;
    return Path(name);
  };
  std::string flipped = bytes;
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5A);  // inside the pixel data
  struct Case {
    const char* what;
    std::filesystem::path path;
  } cases[] = {
      {"missing", Path("missing.png")},
      {"not a PNG", write("text.png", "just some words, not a picture")},
      {"cut in its header", write("header.png", bytes.substr(0, 20))},
      {"cut in its pixels", write("cut.png", bytes.substr(0, bytes.size() / 2))},
      {"damaged pixels", write("flipped.png", flipped)},
  };
  for (const Case& c : cases) {
    try {
      Image::LoadPng(c.path);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const ImageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.path.filename().string()), std::string::npos) << c.what << ": " << e.what();
    }
  }
  // A header claiming a side too large to hold is refused before anything is allocated for it.
  const auto huge = Path("huge.png");
  WritePng(huge, {"grey", PNG_COLOR_TYPE_GRAY, 1}, 40000, 1, [](int, int, int) { return 0; });
  EXPECT_THROW(PngReader{huge}, ImageError);
  // So is one whose sides pass but whose pixels are more than any screen needs.
  const auto vast = Path("vast.png");
  WritePng(vast, {"grey", PNG_COLOR_TYPE_GRAY, 1}, 5000, 4000, [](int, int, int) { return 0; });
  try {
    PngReader reader{vast};
    ADD_FAILURE() << "a 5000x4000 picture was opened";
  } catch (const ImageError& e) {
    EXPECT_NE(std::string(e.what()).find("vast.png: 5000x4000 pixels, more than any screen needs"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace engine
