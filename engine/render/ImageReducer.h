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

  int Width() const { return _result.Width(); }
  int Height() const { return _result.Height(); }

  // Takes the next row, top-down: fromWidth pixels. Rows past the last are ignored.
  void AddRow(const Color32* row);
  // The result, once every row has been added (rows not given stay transparent).
  Image Take() { return std::move(_result); }

  // What one pixel of the result covers along one axis: source pixels and their weights.
  struct Span {
    int first = 0;
    std::vector<float> weights;
  };

 private:
  // Sums over the pixels of the result of one row, one array per quantity, so that adding a row's
  // sums into a row of the result is a run of multiply-adds over whole arrays.
  struct Sums {
    static constexpr int kCount = 9;
    // area; alpha; red, green, blue weighted by alpha and area; the area of coloured transparent
    // pixels and their red, green, blue.
    enum { kArea, kAlpha, kRed, kGreen, kBlue, kBledArea, kBledRed, kBledGreen, kBledBlue };
    std::vector<float> of[kCount];
    void Resize(size_t width);
    void Clear();
  };
  // Each result column's sums over one source row: every source row is summed across once,
  // whatever the result rows it lies under.
  void SumAcross(const Color32* row);
  // Adds the row summed across into `into`, weighted by how much of a result row it covers.
  void AddAcross(Sums& into, float rowWeight) const;
  void Emit(int rowFromTop, Sums& sums);

  int _fromWidth;
  int _fromHeight;
  Image _result;
  std::vector<Span> _columns, _rows;
  Sums _across;          // the last source row, summed across
  Sums _current, _next;  // the result row being summed, and the one after it
  int _rowsAdded = 0;
  int _currentRow = 0;  // from the top
};

}  // namespace engine
