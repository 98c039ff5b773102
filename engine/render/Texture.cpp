#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/Dither.h"
#include "engine/render/PngReader.h"

namespace engine {
namespace {

// The smallest rectangle around both: {2, 2, 1, 1} and {5, 3, 1, 1} give {2, 2, 4, 2}. An empty
// `a` must not count, or its corner at (0, 0) would stretch the result.
RectInt Union(RectInt a, RectInt b) {
  if (a.width == 0 || a.height == 0) return b;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

// A side of `size` pixels in a copy that holds `steps` eighths of it (rounded up, at least one).
int SideAtDetail(int size, int steps) {
  // Adding seven before dividing rounds up: 100 pixels at 5 steps are 507 / 8 = 63, not 62.
  return std::max(1, (size * steps + Texture::kDetailSteps - 1) / Texture::kDetailSteps);
}

}  // namespace

Texture::Texture(int width, int height, Color32 fill) : Texture(Image(width, height, fill)) {}

Texture::Texture(Image image, std::string name)
    : Object(std::move(name)), _width(image.Width()), _height(image.Height()), _pixels(std::move(image)) {
  if (_width <= 0 || _height <= 0)
    throw std::invalid_argument("A texture needs a positive size, not " + std::to_string(_width) + "x" +
                                std::to_string(_height));
}

Texture::Texture(int width, int height, bool hasAlpha, std::filesystem::path source)
    : Object(source.stem().string()),
      _width(width),
      _height(height),
      _source(std::move(source)),
      _released(true),
      _hasAlpha(hasAlpha) {}

Texture::~Texture() {
  if (_gpu.DeviceAlive()) _gpu.device->DestroyTexture(_gpu.handle);
}

Image Texture::LoadPicture(int steps) const {
  PngReader reader(_source);
  if (reader.Width() != _width || reader.Height() != _height)
    throw ImageError("The picture " + _source.string() + " changed size while it was in use");
  _hasAlpha = reader.HasAlpha();  // a file changed meanwhile may have gained transparency
  Image image = Image::ReadPng(reader, SideAtDetail(_width, steps), SideAtDetail(_height, steps));
  image.BleedIntoTransparent();
  return image;
}

std::unique_ptr<Texture> Texture::Load(const std::filesystem::path& path) {
  PngReader header(path);
  return std::unique_ptr<Texture>(new Texture(header.Width(), header.Height(), header.HasAlpha(), path));
}

// For the drawing thread, which may log; worker threads call DecodePixels and get the message back
// instead.
void Texture::RestorePixels(int steps) const {
  const std::string error = DecodePixelsAt(steps);
  if (!error.empty()) Log::Error(error);
}

std::string Texture::DecodePixels() const { return DecodePixelsAt(StepsFor(_detailNeeded)); }

std::string Texture::DecodePixelsAt(int steps) const {
  if (!_released) return {};
  ++_fileReads;
  std::string error;
  try {
    _pixels = LoadPicture(steps);
    _heldSteps = steps;
  } catch (const ImageError& e) {
    // Drawn or read in the middle of a frame: the game goes on with an invisible picture.
    error = std::string(e.what()) + "; it shows as transparent";
    _pixels = Image(_width, _height);
    _heldSteps = kDetailSteps;
    _pixelsUsed = true;  // nothing to read back from any more
  }
  _released = false;
  return error;
}

void Texture::DropReducedPixels() const {
  if (_released || _heldSteps == kDetailSteps) return;
  _pixels = Image();
  _released = true;
}

void Texture::ReadyPixels() const {
  DropReducedPixels();  // a reader needs every pixel
  RestorePixels(kDetailSteps);
  _pixelsUsed = true;
  SyncPixelsFromGpu();
}

void Texture::SetFilterMode(FilterMode mode) {
  _sampler.filter = mode;
  if (_gpu.DeviceAlive()) _gpu.device->SetSampler(_gpu.handle, _sampler);
}

void Texture::SetWrapMode(WrapMode mode) {
  _sampler.wrap = mode;
  if (_gpu.DeviceAlive()) _gpu.device->SetSampler(_gpu.handle, _sampler);
}

const Image& Texture::GetImage() const {
  ReadyPixels();
  return _pixels;
}

Color Texture::GetPixel(int x, int y) const {
  ReadyPixels();
  return _pixels.At(std::clamp(x, 0, _width - 1), std::clamp(y, 0, _height - 1)).ToColor();
}

void Texture::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  ReadyPixels();
  _pixels.At(x, y) = Color32::FromColor(color);
  MarkChanged({x, y, 1, 1});
}

std::vector<Color> Texture::GetPixels() const {
  ReadyPixels();
  std::vector<Color> out;
  out.reserve(_pixels.Pixels().size());
  for (Color32 c : _pixels.Pixels()) out.push_back(c.ToColor());
  return out;
}

std::vector<Color32> Texture::GetPixels32() const {
  ReadyPixels();
  return _pixels.Pixels();
}

void Texture::SetPixels(const std::vector<Color>& pixels) {
  if (pixels.size() != _pixels.Pixels().size())
    throw std::invalid_argument("SetPixels on texture '" + Name() + "': " + std::to_string(pixels.size()) +
                                " pixels given for " + std::to_string(_width) + "x" + std::to_string(_height));
  ReadyPixels();
  std::transform(pixels.begin(), pixels.end(), _pixels.Pixels().begin(), Color32::FromColor);
  MarkChanged({0, 0, _width, _height});
}

void Texture::SetPixels32(const std::vector<Color32>& pixels) {
  if (pixels.size() != _pixels.Pixels().size())
    throw std::invalid_argument("SetPixels32 on texture '" + Name() + "': " + std::to_string(pixels.size()) +
                                " pixels given for " + std::to_string(_width) + "x" + std::to_string(_height));
  ReadyPixels();
  _pixels.Pixels() = pixels;
  MarkChanged({0, 0, _width, _height});
}

void Texture::MarkChanged(RectInt region) { _changed = Union(_changed, region); }

void Texture::Apply() {
  if (_gpu.DeviceAlive())
    UploadChanged();
  else if (_changed.width > 0)
    _appliedWithoutGpu = true;
  _changed = {};
}

void Texture::UploadChanged() {
  if (_changed.width == 0 || _changed.height == 0) return;
  // A reduced or 16-bit GPU copy cannot take these pixels: the next draw replaces it with a full
  // RGBA8 one (pixels written are pixels used).
  if (_uploadedSteps < kDetailSteps || _uploadedFormat != TextureFormat::Rgba8) return;
  const Color32* first = &_pixels.Pixels()[static_cast<size_t>(_changed.y) * _width + _changed.x];
  _gpu.device->UpdateTexture(_gpu.handle, _changed, first, _width);
}

void Texture::NoteDetailNeeded(float screenPixelsPerPixel) {
  // A use that shows nothing (a zero-size rectangle of the picture) asks for nothing.
  if (std::isfinite(screenPixelsPerPixel) && screenPixelsPerPixel > _detailNeeded) _detailNeeded = screenPixelsPerPixel;
}

bool Texture::Reducible() const {
  return !_source.empty() && !_pixelsUsed && !_fullDetailNeeded && _detailNeeded > 0 &&
         _sampler.filter != FilterMode::Point && (_width >= kReducibleSize || _height >= kReducibleSize);
}

int Texture::StepsFor(float detail) const {
  if (!Reducible()) return kDetailSteps;
  constexpr float kRounding = 1.001f;  // of the projection: a use at exactly half size is half size
  // Detail 0.6 gives 4.8 and so 5 steps; 0.5004 gives 3.9992 and so 4, where without the rounding
  // allowance it would take 5. Detail 0.1 is raised to the minimum of 2.
  const auto steps = static_cast<int>(std::ceil(detail * kDetailSteps / kRounding));
  return std::clamp(steps, kFewestDetailSteps, kDetailSteps);
}

bool Texture::NeedsMoreDetail() const {
  return _uploadedSteps < kDetailSteps && StepsFor(_detailNeeded / kDetailMargin) > _uploadedSteps;
}

bool Texture::DropsPixelsAfterUpload() const {
  return !_source.empty() && !_pixelsUsed && _changed.width == 0;
}

TextureFormat Texture::FormatFor(const GpuDevice& device) const {
  const bool sixteenBits = _requestedFormat == TextureFormat::Rgb565 && !_hasAlpha &&
                           DropsPixelsAfterUpload() && device.HoldsRgb565();
  return sixteenBits ? TextureFormat::Rgb565 : TextureFormat::Rgba8;
}

bool Texture::NeedsNewCopy(const GpuDevice& device) const {
  return NeedsMoreDetail() ||
         (_uploadedFormat == TextureFormat::Rgb565 && FormatFor(device) != TextureFormat::Rgb565);
}

void Texture::Upload(GpuDevice& device, int steps) {
  if (_gpu.DeviceAlive()) _gpu.device->DestroyTexture(_gpu.handle);
  _gpu.Forget();
  // The pixels were decoded at this detail, or whole before the detail was known.
  Image reduced;
  if (_heldSteps != steps) reduced = _pixels.Reduced(SideAtDetail(_width, steps), SideAtDetail(_height, steps));
  Image& uploaded = _heldSteps != steps ? reduced : _pixels;
  const TextureFormat format = FormatFor(device);
  if (format == TextureFormat::Rgb565) {
    _gpu.Set(device, device.CreateRgb565Texture(uploaded.Width(), uploaded.Height(), _sampler));
    // The pixels go after this upload (see FormatFor): converted where they lie, never copied.
    const Rgb565Pixels packed = DitherToRgb565(std::move(uploaded));
    device.UpdateRgb565Texture(_gpu.handle, {0, 0, packed.Width(), packed.Height()}, packed.Data(),
                               packed.Width());
  } else {
    _gpu.Set(device, device.CreateTexture(uploaded.Width(), uploaded.Height(), _sampler));
    device.UpdateTexture(_gpu.handle, {0, 0, uploaded.Width(), uploaded.Height()}, uploaded.Pixels().data(),
                         uploaded.Width());
  }
  _uploadedSteps = steps;
  _uploadedFormat = format;
  if (DropsPixelsAfterUpload()) {
    _pixels = Image();
    _released = true;
  }
}

GpuTexture Texture::GpuTextureFor(GpuDevice& device) {
  if (_gpu.On(device) && !NeedsNewCopy(device)) return _gpu.handle;
  const int steps = StepsFor(_detailNeeded);
  if (_heldSteps != steps) DropReducedPixels();  // decoded for another detail than is needed now
  RestorePixels(steps);  // a new device, or more detail, needs them again
  Upload(device, steps);
  return _gpu.handle;
}

}  // namespace engine
