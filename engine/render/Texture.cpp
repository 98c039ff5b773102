#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/Dither.h"
#include "engine/render/PngReader.h"

namespace engine {
namespace {

RectInt Union(RectInt a, RectInt b) {
  if (a.width == 0 || a.height == 0) return b;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

// A side of `size` pixels in a copy that holds `steps` eighths of it (rounded up, at least one).
int SideAtDetail(int size, int steps) {
  return std::max(1, (size * steps + Texture::kDetailSteps - 1) / Texture::kDetailSteps);
}

}  // namespace

Texture::Texture(int width, int height, Color32 fill) : Texture(Image(width, height, fill)) {}

Texture::Texture(Image image, std::string name)
    : Object(std::move(name)), width_(image.Width()), height_(image.Height()), pixels_(std::move(image)) {
  if (width_ <= 0 || height_ <= 0)
    throw std::invalid_argument("A texture needs a positive size, not " + std::to_string(width_) + "x" +
                                std::to_string(height_));
}

Texture::Texture(int width, int height, bool hasAlpha, std::filesystem::path source)
    : Object(source.stem().string()),
      width_(width),
      height_(height),
      source_(std::move(source)),
      released_(true),
      hasAlpha_(hasAlpha) {}

Texture::~Texture() {
  if (gpu_.DeviceAlive()) gpu_.device->DestroyTexture(gpu_.handle);
}

namespace {

Image ReadPicture(const std::filesystem::path& source, int width, int height, int steps, bool& hasAlpha) {
  PngReader reader(source);
  if (reader.Width() != width || reader.Height() != height)
    throw ImageError("The picture " + source.string() + " changed size while it was in use");
  hasAlpha = reader.HasAlpha();  // a file changed meanwhile may have gained transparency
  Image image = Image::ReadPng(reader, SideAtDetail(width, steps), SideAtDetail(height, steps));
  image.BleedIntoTransparent();
  return image;
}

}  // namespace

Image Texture::LoadPicture(int steps) const { return ReadPicture(source_, width_, height_, steps, hasAlpha_); }

Texture::Decoded Texture::DecodeRequest::Decode() const {
  Decoded out;
  out.steps = steps;
  try {
    out.image = ReadPicture(source, width, height, steps, out.hasAlpha);
  } catch (const std::exception& e) {
    out.error = e.what();
  }
  return out;
}

std::string Texture::AdoptDecoded(Decoded decoded) {
  if (!released_ || decoded.steps != StepsFor(detailNeeded_)) return {};
  ++fileReads_;
  released_ = false;
  if (!decoded.error.empty()) {
    // As a decode at its draw would: the game goes on with an invisible picture.
    pixels_ = Image(width_, height_);
    heldSteps_ = kDetailSteps;
    pixelsUsed_ = true;
    return decoded.error + "; it shows as transparent";
  }
  pixels_ = std::move(decoded.image);
  heldSteps_ = decoded.steps;
  hasAlpha_ = decoded.hasAlpha;
  return {};
}

std::unique_ptr<Texture> Texture::Load(const std::filesystem::path& path) {
  PngReader header(path);
  return std::unique_ptr<Texture>(new Texture(header.Width(), header.Height(), header.HasAlpha(), path));
}

std::unique_ptr<Texture> Texture::StandInFor(const std::filesystem::path& path) {
  auto standIn = std::make_unique<Texture>(Image(1, 1), path.stem().string());
  standIn->standIn_ = true;
  return standIn;
}

void Texture::RestorePixels(int steps) const {
  const std::string error = DecodePixelsAt(steps);
  if (!error.empty()) Log::Error(error);
}

std::string Texture::DecodePixels() const { return DecodePixelsAt(StepsFor(detailNeeded_)); }

std::string Texture::DecodePixelsAt(int steps) const {
  if (!released_) return {};
  ++fileReads_;
  std::string error;
  try {
    pixels_ = LoadPicture(steps);
    heldSteps_ = steps;
  } catch (const ImageError& e) {
    // Drawn or read in the middle of a frame: the game goes on with an invisible picture.
    error = std::string(e.what()) + "; it shows as transparent";
    pixels_ = Image(width_, height_);
    heldSteps_ = kDetailSteps;
    pixelsUsed_ = true;  // nothing to read back from any more
  }
  released_ = false;
  return error;
}

void Texture::DropReducedPixels() const {
  if (released_ || heldSteps_ == kDetailSteps) return;
  pixels_ = Image();
  released_ = true;
}

void Texture::ReadyPixels() const {
  DropReducedPixels();  // a reader needs every pixel
  RestorePixels(kDetailSteps);
  pixelsUsed_ = true;
  SyncPixelsFromGpu();
}

void Texture::SetFilterMode(FilterMode mode) {
  sampler_.filter = mode;
  if (gpu_.DeviceAlive()) gpu_.device->SetSampler(gpu_.handle, sampler_);
}

void Texture::SetWrapMode(WrapMode mode) {
  sampler_.wrap = mode;
  if (gpu_.DeviceAlive()) gpu_.device->SetSampler(gpu_.handle, sampler_);
}

const Image& Texture::GetImage() const {
  ReadyPixels();
  return pixels_;
}

Color Texture::GetPixel(int x, int y) const {
  ReadyPixels();
  return pixels_.At(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1)).ToColor();
}

void Texture::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  ReadyPixels();
  pixels_.At(x, y) = Color32::FromColor(color);
  MarkChanged({x, y, 1, 1});
}

std::vector<Color> Texture::GetPixels() const {
  ReadyPixels();
  std::vector<Color> out;
  out.reserve(pixels_.Pixels().size());
  for (Color32 c : pixels_.Pixels()) out.push_back(c.ToColor());
  return out;
}

std::vector<Color32> Texture::GetPixels32() const {
  ReadyPixels();
  return pixels_.Pixels();
}

void Texture::SetPixels(const std::vector<Color>& pixels) {
  if (pixels.size() != pixels_.Pixels().size())
    throw std::invalid_argument("SetPixels on texture '" + Name() + "': " + std::to_string(pixels.size()) +
                                " pixels given for " + std::to_string(width_) + "x" + std::to_string(height_));
  ReadyPixels();
  std::transform(pixels.begin(), pixels.end(), pixels_.Pixels().begin(), Color32::FromColor);
  MarkChanged({0, 0, width_, height_});
}

void Texture::SetPixels32(const std::vector<Color32>& pixels) {
  if (pixels.size() != pixels_.Pixels().size())
    throw std::invalid_argument("SetPixels32 on texture '" + Name() + "': " + std::to_string(pixels.size()) +
                                " pixels given for " + std::to_string(width_) + "x" + std::to_string(height_));
  ReadyPixels();
  pixels_.Pixels() = pixels;
  MarkChanged({0, 0, width_, height_});
}

void Texture::MarkChanged(RectInt region) { changed_ = Union(changed_, region); }

void Texture::Apply() {
  if (gpu_.DeviceAlive())
    UploadChanged();
  else if (changed_.width > 0)
    appliedWithoutGpu_ = true;
  changed_ = {};
}

void Texture::UploadChanged() {
  if (changed_.width == 0 || changed_.height == 0) return;
  // A reduced or 16-bit GPU copy cannot take these pixels: the next draw replaces it with a full
  // RGBA8 one (pixels written are pixels used).
  if (uploadedSteps_ < kDetailSteps || uploadedFormat_ != TextureFormat::Rgba8) return;
  const Color32* first = &pixels_.Pixels()[static_cast<size_t>(changed_.y) * width_ + changed_.x];
  gpu_.device->UpdateTexture(gpu_.handle, changed_, first, width_);
}

void Texture::NoteDetailNeeded(float screenPixelsPerPixel) {
  // A use that shows nothing (a zero-size rectangle of the picture) asks for nothing.
  if (std::isfinite(screenPixelsPerPixel) && screenPixelsPerPixel > detailNeeded_) detailNeeded_ = screenPixelsPerPixel;
}

bool Texture::Reducible() const {
  return !source_.empty() && !pixelsUsed_ && !fullDetailNeeded_ && detailNeeded_ > 0 &&
         sampler_.filter != FilterMode::Point && (width_ >= kReducibleSize || height_ >= kReducibleSize);
}

int Texture::StepsFor(float detail) const {
  if (!Reducible()) return kDetailSteps;
  constexpr float kRounding = 1.001f;  // of the projection: a use at exactly half size is half size
  const auto steps = static_cast<int>(std::ceil(detail * kDetailSteps / kRounding));
  return std::clamp(steps, kFewestDetailSteps, kDetailSteps);
}

bool Texture::NeedsMoreDetail() const {
  return uploadedSteps_ < kDetailSteps && StepsFor(detailNeeded_ / kDetailMargin) > uploadedSteps_;
}

bool Texture::DropsPixelsAfterUpload() const {
  return !source_.empty() && !pixelsUsed_ && changed_.width == 0;
}

TextureFormat Texture::FormatFor(const GpuDevice& device) const {
  const bool sixteenBits = requestedFormat_ == TextureFormat::Rgb565 && !hasAlpha_ &&
                           DropsPixelsAfterUpload() && device.HoldsRgb565();
  return sixteenBits ? TextureFormat::Rgb565 : TextureFormat::Rgba8;
}

bool Texture::NeedsNewCopy(const GpuDevice& device) const {
  return NeedsMoreDetail() ||
         (uploadedFormat_ == TextureFormat::Rgb565 && FormatFor(device) != TextureFormat::Rgb565);
}

void Texture::Upload(GpuDevice& device, int steps) {
  if (gpu_.DeviceAlive()) gpu_.device->DestroyTexture(gpu_.handle);
  gpu_.Forget();
  // The pixels were decoded at this detail, or whole before the detail was known.
  Image reduced;
  if (heldSteps_ != steps) reduced = pixels_.Reduced(SideAtDetail(width_, steps), SideAtDetail(height_, steps));
  Image& uploaded = heldSteps_ != steps ? reduced : pixels_;
  const TextureFormat format = FormatFor(device);
  if (format == TextureFormat::Rgb565) {
    gpu_.Set(device, device.CreateRgb565Texture(uploaded.Width(), uploaded.Height(), sampler_));
    // The pixels go after this upload (see FormatFor): converted where they lie, never copied.
    const Rgb565Pixels packed = DitherToRgb565(std::move(uploaded));
    device.UpdateRgb565Texture(gpu_.handle, {0, 0, packed.Width(), packed.Height()}, packed.Data(),
                               packed.Width());
  } else {
    gpu_.Set(device, device.CreateTexture(uploaded.Width(), uploaded.Height(), sampler_));
    device.UpdateTexture(gpu_.handle, {0, 0, uploaded.Width(), uploaded.Height()}, uploaded.Pixels().data(),
                         uploaded.Width());
  }
  uploadedSteps_ = steps;
  uploadedFormat_ = format;
  if (DropsPixelsAfterUpload()) {
    pixels_ = Image();
    released_ = true;
  }
}

GpuTexture Texture::GpuTextureFor(GpuDevice& device) {
  if (gpu_.On(device) && !NeedsNewCopy(device)) return gpu_.handle;
  const int steps = StepsFor(detailNeeded_);
  if (heldSteps_ != steps) DropReducedPixels();  // decoded for another detail than is needed now
  RestorePixels(steps);  // a new device, or more detail, needs them again
  Upload(device, steps);
  return gpu_.handle;
}

}  // namespace engine
