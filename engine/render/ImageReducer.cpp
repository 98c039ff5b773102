#include "engine/render/ImageReducer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Pixel i of `to` covers [i * from / to, (i + 1) * from / to) of the `from` source pixels.
std::vector<ImageReducer::Span> SpansOf(int from, int to) {
  std::vector<ImageReducer::Span> spans(static_cast<size_t>(to));
  const double step = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    const double a = i * step, b = (i + 1) * step;
    ImageReducer::Span& span = spans[static_cast<size_t>(i)];
    span.first = static_cast<int>(a);
    for (int j = span.first; j < from && j < b; ++j)
      span.weights.push_back(static_cast<float>(std::min<double>(b, j + 1) - std::max<double>(a, j)));
  }
  return spans;
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// The weight of source row `row` in `span`, 0 when it is not under it.
float WeightIn(const ImageReducer::Span& span, int row) {
  const int j = row - span.first;
  return j >= 0 && j < static_cast<int>(span.weights.size()) ? span.weights[static_cast<size_t>(j)] : 0.0f;
}

}  // namespace

ImageReducer::ImageReducer(int fromWidth, int fromHeight, int toWidth, int toHeight)
    : fromWidth_(std::max(0, fromWidth)), fromHeight_(std::max(0, fromHeight)) {
  if (fromWidth_ == 0 || fromHeight_ == 0) return;
  const int width = std::clamp(toWidth, 1, fromWidth_), height = std::clamp(toHeight, 1, fromHeight_);
  result_ = Image(width, height);
  if (width == fromWidth_ && height == fromHeight_) return;
  columns_ = SpansOf(fromWidth_, width);
  rows_ = SpansOf(fromHeight_, height);
  current_.resize(static_cast<size_t>(width));
  next_.resize(static_cast<size_t>(width));
}

void ImageReducer::Accumulate(std::vector<Sums>& sums, const Color32* row, float rowWeight) const {
  for (size_t x = 0; x < sums.size(); ++x) {
    const Span& column = columns_[x];
    Sums& s = sums[x];
    for (size_t i = 0; i < column.weights.size(); ++i) {
      const float w = rowWeight * column.weights[i];
      const Color32 c = row[column.first + static_cast<int>(i)];
      s.area += w;
      if (c.a != 0) {
        const float wa = w * c.a;
        s.alpha += wa;
        s.r += wa * c.r, s.g += wa * c.g, s.b += wa * c.b;
      } else if (c.r != 0 || c.g != 0 || c.b != 0) {
        s.bledArea += w;
        s.br += w * c.r, s.bg += w * c.g, s.bb += w * c.b;
      }
    }
  }
}

void ImageReducer::Emit(int rowFromTop, std::vector<Sums>& sums) {
  Color32* out = &result_.At(0, result_.Height() - 1 - rowFromTop);
  for (size_t x = 0; x < sums.size(); ++x) {
    Sums& s = sums[x];
    if (s.alpha > 0)
      out[x] = {ToByte(s.r / s.alpha), ToByte(s.g / s.alpha), ToByte(s.b / s.alpha), ToByte(s.alpha / s.area)};
    else if (s.bledArea > 0)
      out[x] = {ToByte(s.br / s.bledArea), ToByte(s.bg / s.bledArea), ToByte(s.bb / s.bledArea), 0};
    s = {};
  }
}

void ImageReducer::AddRow(const Color32* row) {
  if (rowsAdded_ >= fromHeight_ || result_.Empty()) return;
  const int source = rowsAdded_++;
  if (rows_.empty()) {  // the picture's own size
    std::memcpy(&result_.At(0, fromHeight_ - 1 - source), row, sizeof(Color32) * static_cast<size_t>(fromWidth_));
    return;
  }
  // A source row lies under at most two rows of the result: the one being summed and the next.
  Accumulate(current_, row, WeightIn(rows_[static_cast<size_t>(currentRow_)], source));
  const bool last = source + 1 == fromHeight_;
  const Span& span = rows_[static_cast<size_t>(currentRow_)];
  if (last || source + 1 >= span.first + static_cast<int>(span.weights.size())) {
    const bool sharedWithNext = currentRow_ + 1 < static_cast<int>(rows_.size()) &&
                                rows_[static_cast<size_t>(currentRow_) + 1].first == source;
    if (sharedWithNext) Accumulate(next_, row, WeightIn(rows_[static_cast<size_t>(currentRow_) + 1], source));
    Emit(currentRow_, current_);
    std::swap(current_, next_);
    ++currentRow_;
  }
}

}  // namespace engine
