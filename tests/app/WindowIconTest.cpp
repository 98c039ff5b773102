// The window's icon: the picture's top row is the surface's first, and the icon the build cuts
// from the logo reads as a square picture.
#include <gtest/gtest.h>

#include "app/WindowIcon.h"

namespace {

TEST(WindowIcon, SurfaceRunsTopDownInRgba) {
  engine::Image image(3, 2, {0, 0, 255, 255});
  image.At(0, 1) = {255, 0, 0, 128};  // top-left: rows of an Image count from the bottom
  app::SurfacePtr surface = app::IconSurface(image);
  ASSERT_TRUE(surface) << SDL_GetError();
  ASSERT_EQ(surface->w, 3);
  ASSERT_EQ(surface->h, 2);
  const auto* first = static_cast<const uint8_t*>(surface->pixels);
  const auto* second = first + surface->pitch;
  EXPECT_EQ((std::vector<int>{first[0], first[1], first[2], first[3]}), (std::vector<int>{255, 0, 0, 128}));
  EXPECT_EQ((std::vector<int>{second[0], second[1], second[2], second[3]}),
            (std::vector<int>{0, 0, 255, 255}));
}

TEST(WindowIcon, TheBuiltIconIsSquareAndShowsThePicture) {
  const engine::Image icon =
      engine::Image::LoadPng(std::filesystem::path(PLUMWICK_BUILD_CONTENT) / app::kWindowIconFile);
  EXPECT_EQ(icon.Width(), 128);
  EXPECT_EQ(icon.Height(), 128);
  // The plum fills the middle; a corner is clear, and so is the right edge, where the logo's
  // name would show if the cut let it in.
  EXPECT_EQ(icon.At(icon.Width() / 2, icon.Height() / 2).a, 255);
  EXPECT_EQ(icon.At(0, 0).a, 0);
  int shownOnTheRightEdge = 0;
  for (int y = 0; y < icon.Height(); ++y) shownOnTheRightEdge += icon.At(icon.Width() - 1, y).a != 0;
  EXPECT_EQ(shownOnTheRightEdge, 0);
}

}  // namespace
