// ImageReducer: makes a smaller copy of a picture that is handed to it a row at a time, so that
// a picture read from a file can be reduced while it is read, holding only the smaller copy.
//
// Notes
// - Each pixel of the result is the average over the area of the picture it covers. Colours are
//   weighted by their alpha, so a shape's edge keeps its colour; a pixel that comes out fully
//   transparent takes the average colour of the coloured transparent pixels under it (see
//   Image::BleedIntoTransparent), so that filtering the smaller picture leaves no dark fringe.
// - Rows are taken top-down (as files store them); the result's rows run bottom-up like Image's.
//   The same rows give the same pixels whichever way they came: Image::Reduced feeds its own rows
//   through this class.
// - At the picture's own size each row is copied as it is.
#pragma once

#include <vector>

#include "engine/render/Image.h"

namespace engine {

class ImageReducer {
 public:
  // Reduces a `fromWidth` x `fromHeight` picture to `toWidth` x `toHeight`; each side of the
  // result is clamped to 1..its own side.
  ImageReducer(int fromWidth, int fromHeight, int toWidth, int toHeight);

  int Width() const { return result_.Width(); }
  int Height() const { return result_.Height(); }

  // Takes the next row, top-down: fromWidth pixels. Rows past the last are ignored.
  void AddRow(const Color32* row);
  // The result, once every row has been added (rows not given stay transparent).
  Image Take() { return std::move(result_); }

  // What one pixel of the result covers along one axis: source pixels and their weights.
  struct Span {
    int first = 0;
    std::vector<float> weights;
  };

 private:
  // The sums over one pixel of the result.
  struct Sums {
    float area = 0, alpha = 0, r = 0, g = 0, b = 0;  // colours weighted by alpha and area
    float bledArea = 0, br = 0, bg = 0, bb = 0;      // coloured transparent pixels
  };
  void Accumulate(std::vector<Sums>& sums, const Color32* row, float rowWeight) const;
  void Emit(int rowFromTop, std::vector<Sums>& sums);

  int fromWidth_;
  int fromHeight_;
  Image result_;
  std::vector<Span> columns_, rows_;
  std::vector<Sums> current_, next_;  // the result row being summed, and the one after it
  int rowsAdded_ = 0;
  int currentRow_ = 0;  // from the top
};

}  // namespace engine
