/*
 * Computes, for each result column and row, which source pixels lie under it and with what
 * weights, then folds source rows into running sums as they arrive. AddRow drives it: SumAcross
 * squeezes one row to the result's width, AddAcross adds that to the result row being built, and
 * Emit turns finished sums into pixels. Only two result rows of sums are held, so rows have to
 * come in order from the top. The sums stay unrounded floats until Emit, where they are divided
 * and cut to bytes.
 */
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
    // The test against `from` keeps a last edge that rounds slightly high from reaching past the
    // source.
    for (int j = span.first; j < from && j < b; ++j)
      span.weights.push_back(static_cast<float>(std::min<double>(b, j + 1) - std::max<double>(a, j)));
  }
  return spans;
}

// The nearest byte; the sums are never negative, so adding a half and cutting rounds (and costs
// no library call: it runs once a channel for every pixel of a reduced picture).
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

// The weight of source row `row` in `span`, 0 when it is not under it.
float WeightIn(const ImageReducer::Span& span, int row) {
  const int j = row - span.first;
  return j >= 0 && j < static_cast<int>(span.weights.size()) ? span.weights[static_cast<size_t>(j)] : 0.0f;
}

}  // namespace

void ImageReducer::Sums::Resize(size_t width) {
  for (std::vector<float>& v : of) v.assign(width, 0.0f);
}

void ImageReducer::Sums::Clear() {
  for (std::vector<float>& v : of) std::fill(v.begin(), v.end(), 0.0f);
}

ImageReducer::ImageReducer(int fromWidth, int fromHeight, int toWidth, int toHeight)
    : fromWidth_(std::max(0, fromWidth)), fromHeight_(std::max(0, fromHeight)) {
  // A picture without area leaves the result empty, which AddRow tests before it touches anything.
  if (fromWidth_ == 0 || fromHeight_ == 0) return;
  const int width = std::clamp(toWidth, 1, fromWidth_), height = std::clamp(toHeight, 1, fromHeight_);
  result_ = Image(width, height);
  // Leaving the spans empty is the signal by which AddRow copies rows instead of averaging them.
  if (width == fromWidth_ && height == fromHeight_) return;
  columns_ = SpansOf(fromWidth_, width);
  rows_ = SpansOf(fromHeight_, height);
  for (Sums* sums : {&across_, &current_, &next_}) sums->Resize(static_cast<size_t>(width));
}

void ImageReducer::SumAcross(const Color32* row) {
  float* const area = across_.of[Sums::kArea].data();
  float* const alpha = across_.of[Sums::kAlpha].data();
  float* const red = across_.of[Sums::kRed].data();
  float* const green = across_.of[Sums::kGreen].data();
  float* const blue = across_.of[Sums::kBlue].data();
  float* const bledArea = across_.of[Sums::kBledArea].data();
  float* const bledRed = across_.of[Sums::kBledRed].data();
  float* const bledGreen = across_.of[Sums::kBledGreen].data();
  float* const bledBlue = across_.of[Sums::kBledBlue].data();
  for (size_t x = 0; x < columns_.size(); ++x) {
    const Span& column = columns_[x];
    float s[Sums::kCount] = {};
    for (size_t i = 0; i < column.weights.size(); ++i) {
      const float w = column.weights[i];
      const Color32 c = row[column.first + static_cast<int>(i)];
      s[Sums::kArea] += w;
      // Colour counts in proportion to alpha. An opaque red pixel beside a clear black one,
      // equally weighted, sums to red 255 * 255 and alpha 255 over area 2, which Emit turns into
      // red 255 with alpha 128, not a darkened red. Transparent pixels that carry a colour go into
      // separate sums, so they can't tint a visible result; transparent black adds area alone.
      if (c.a != 0) {
        const float wa = w * c.a;
        s[Sums::kAlpha] += wa;
        s[Sums::kRed] += wa * c.r, s[Sums::kGreen] += wa * c.g, s[Sums::kBlue] += wa * c.b;
      } else if (c.r != 0 || c.g != 0 || c.b != 0) {
        s[Sums::kBledArea] += w;
        s[Sums::kBledRed] += w * c.r, s[Sums::kBledGreen] += w * c.g, s[Sums::kBledBlue] += w * c.b;
      }
    }
    area[x] = s[Sums::kArea], alpha[x] = s[Sums::kAlpha];
    red[x] = s[Sums::kRed], green[x] = s[Sums::kGreen], blue[x] = s[Sums::kBlue];
    bledArea[x] = s[Sums::kBledArea];
    bledRed[x] = s[Sums::kBledRed], bledGreen[x] = s[Sums::kBledGreen], bledBlue[x] = s[Sums::kBledBlue];
  }
}

void ImageReducer::AddAcross(Sums& into, float rowWeight) const {
  for (int k = 0; k < Sums::kCount; ++k) {
    float* const to = into.of[k].data();
    const float* const from = across_.of[k].data();
    for (size_t x = 0, n = into.of[k].size(); x < n; ++x) to[x] += rowWeight * from[x];
  }
}

// Divides by the summed alpha for colour and by the area for alpha. With neither alpha nor bled
// area the pixel keeps the transparent black that the constructor filled in. The sums are cleared
// at the end because AddRow swaps them in as the next row's empty start.
void ImageReducer::Emit(int rowFromTop, Sums& sums) {
  Color32* out = &result_.At(0, result_.Height() - 1 - rowFromTop);
  const auto& v = sums.of;
  for (size_t x = 0; x < columns_.size(); ++x) {
    const float alpha = v[Sums::kAlpha][x], bled = v[Sums::kBledArea][x];
    if (alpha > 0)
      out[x] = {ToByte(v[Sums::kRed][x] / alpha), ToByte(v[Sums::kGreen][x] / alpha), ToByte(v[Sums::kBlue][x] / alpha),
                ToByte(alpha / v[Sums::kArea][x])};
    else if (bled > 0)
      out[x] = {ToByte(v[Sums::kBledRed][x] / bled), ToByte(v[Sums::kBledGreen][x] / bled),
                ToByte(v[Sums::kBledBlue][x] / bled), 0};
  }
  sums.Clear();
}

void ImageReducer::AddRow(const Color32* row) {
  if (rowsAdded_ >= fromHeight_ || result_.Empty()) return;
  const int source = rowsAdded_++;
  if (rows_.empty()) {  // the picture's own size
    std::memcpy(&result_.At(0, fromHeight_ - 1 - source), row, sizeof(Color32) * static_cast<size_t>(fromWidth_));
    return;
  }
  SumAcross(row);
  // A source row lies under at most two rows of the result: the one being summed and the next.
  const Span& span = rows_[static_cast<size_t>(currentRow_)];
  AddAcross(current_, WeightIn(span, source));
  const bool last = source + 1 == fromHeight_;
  // The current result row is complete once its span's last source row is in; the picture's last
  // row closes it in any case.
  if (last || source + 1 >= span.first + static_cast<int>(span.weights.size())) {
    const bool sharedWithNext = currentRow_ + 1 < static_cast<int>(rows_.size()) &&
                                rows_[static_cast<size_t>(currentRow_) + 1].first == source;
    // A source row cut by the boundary also has to go into the next row now, as it won't come
    // again. Reducing 5 rows to 2, source row 2 gives half its weight to result row 0 and half to
    // row 1. When the boundary falls between source rows, the next span starts at source + 1 and
    // nothing is shared.
    if (sharedWithNext) AddAcross(next_, WeightIn(rows_[static_cast<size_t>(currentRow_) + 1], source));
    Emit(currentRow_, current_);
    std::swap(current_, next_);
    ++currentRow_;
  }
}

}  // namespace engine
