// Screen: the size of what the game is drawn into, in pixels — the window's drawable area, or
// the headless frame.
#pragma once

namespace engine {

class Screen {
 public:
  static int Width() { return width_; }
  static int Height() { return height_; }
  // The window (or the headless driver) tells the size whenever it changes.
  static void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  static inline int width_ = 1280;
  static inline int height_ = 720;
};

}  // namespace engine
