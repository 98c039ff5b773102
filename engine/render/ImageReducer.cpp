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
    : _fromWidth(std::max(0, fromWidth)), _fromHeight(std::max(0, fromHeight)) {
  if (_fromWidth == 0 || _fromHeight == 0) return;
  const int width = std::clamp(toWidth, 1, _fromWidth), height = std::clamp(toHeight, 1, _fromHeight);
  _result = Image(width, height);
  if (width == _fromWidth && height == _fromHeight) return;
  _columns = SpansOf(_fromWidth, width);
  _rows = SpansOf(_fromHeight, height);
  for (Sums* sums : {&_across, &_current, &_next}) sums->Resize(static_cast<size_t>(width));
}

void ImageReducer::SumAcross(const Color32* row) {
  float* const area = _across.of[Sums::kArea].data();
  float* const alpha = _across.of[Sums::kAlpha].data();
  float* const red = _across.of[Sums::kRed].data();
  float* const green = _across.of[Sums::kGreen].data();
  float* const blue = _across.of[Sums::kBlue].data();
  float* const bledArea = _across.of[Sums::kBledArea].data();
  float* const bledRed = _across.of[Sums::kBledRed].data();
  float* const bledGreen = _across.of[Sums::kBledGreen].data();
  float* const bledBlue = _across.of[Sums::kBledBlue].data();
  for (size_t x = 0; x < _columns.size(); ++x) {
    const Span& column = _columns[x];
    float s[Sums::kCount] = {};
    for (size_t i = 0; i < column.weights.size(); ++i) {
      const float w = column.weights[i];
      const Color32 c = row[column.first + static_cast<int>(i)];
      s[Sums::kArea] += w;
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
    const float* const from = _across.of[k].data();
    for (size_t x = 0, n = into.of[k].size(); x < n; ++x) to[x] += rowWeight * from[x];
  }
}

void ImageReducer::Emit(int rowFromTop, Sums& sums) {
  Color32* out = &_result.At(0, _result.Height() - 1 - rowFromTop);
  const auto& v = sums.of;
  for (size_t x = 0; x < _columns.size(); ++x) {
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
  if (_rowsAdded >= _fromHeight || _result.Empty()) return;
  const int source = _rowsAdded++;
  if (_rows.empty()) {  // the picture's own size
    std::memcpy(&_result.At(0, _fromHeight - 1 - source), row, sizeof(Color32) * static_cast<size_t>(_fromWidth));
    return;
  }
  SumAcross(row);
  // A source row lies under at most two rows of the result: the one being summed and the next.
  const Span& span = _rows[static_cast<size_t>(_currentRow)];
  AddAcross(_current, WeightIn(span, source));
  const bool last = source + 1 == _fromHeight;
  if (last || source + 1 >= span.first + static_cast<int>(span.weights.size())) {
    const bool sharedWithNext = _currentRow + 1 < static_cast<int>(_rows.size()) &&
                                _rows[static_cast<size_t>(_currentRow) + 1].first == source;
    if (sharedWithNext) AddAcross(_next, WeightIn(_rows[static_cast<size_t>(_currentRow) + 1], source));
    Emit(_currentRow, _current);
    std::swap(_current, _next);
    ++_currentRow;
  }
}

}  // namespace engine
