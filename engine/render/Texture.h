// Texture: an RGBA8 picture whose pixels the program can read and write on the CPU and upload
// to the GPU — sprites' pictures loaded from PNG, masks the game paints, rasterised text.
//
// Notes
// - Pixel (0, 0) is the bottom-left corner; GetPixels lists rows from the bottom, left to right.
// - The CPU copy is the truth. `Apply()` uploads what SetPixel/SetPixels changed since the last
//   Apply (only the changed rectangle). A texture reaches a GPU the first time a device draws it:
//   then its pixels are uploaded whole. Drawing needs no Apply for a texture that was never changed.
// - A picture loaded from a PNG has only its header read at load (its size is known at once); its
//   pixels are decoded when a device first draws it or the program first reads or writes them, so
//   art that is loaded but never shown (an inactive alternative, a hidden panel) costs no memory.
//   It gives up its CPU copy again once it is on a GPU, unless its pixels have been read or
//   written: most pictures are only ever drawn. Reading it afterwards (or a new device needing
//   it) reads the file again, and from then on the copy stays.
// - A file that cannot be decoded when its pixels are needed (damaged after its header, or changed
//   to another size meanwhile) is logged once and reads as transparent from then on.
// - Pictures loaded from PNG have the colour of their shapes spread into the fully transparent
//   pixels around them (alpha stays 0), so that filtering leaves no dark fringe at their edges.
// - Out-of-range reads clamp to the edge; out-of-range writes are ignored. A pixel array of the
//   wrong length is refused with std::invalid_argument and changes nothing.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Image.h"
#include "engine/render/gpu/GpuDevice.h"

namespace engine {

class Texture : public Object {
 public:
  // A texture of that size filled with `fill` (transparent black by default).
  Texture(int width, int height, Color32 fill = {});
  explicit Texture(Image image, std::string name = {});
  ~Texture() override;

  // Reads a PNG's header (the pixels wait for their first use, see the notes); the texture is
  // named after the file's stem. Throws ImageError for a file that is missing or holds no PNG.
  static std::unique_ptr<Texture> Load(const std::filesystem::path& path);

  int Width() const { return width_; }
  int Height() const { return height_; }

  FilterMode GetFilterMode() const { return sampler_.filter; }
  void SetFilterMode(FilterMode mode);
  WrapMode GetWrapMode() const { return sampler_.wrap; }
  void SetWrapMode(WrapMode mode);

  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  std::vector<Color> GetPixels() const;
  void SetPixels(const std::vector<Color>& pixels);
  std::vector<Color32> GetPixels32() const;
  void SetPixels32(const std::vector<Color32>& pixels);
  // The CPU copy itself.
  const Image& GetImage() const;

  // Uploads the pixels changed since the last Apply to the GPU copy (if there is one yet).
  void Apply();

  // The GPU copy on `device`, created and uploaded on first use.
  virtual GpuTexture GpuTextureFor(GpuDevice& device);
  // True when a GPU copy exists on a live device.
  bool HasGpuCopy() const { return gpu_.DeviceAlive(); }
  // True when the pixels are not in memory: not yet decoded, or given up after upload (they
  // come back when read).
  bool CpuCopyReleased() const { return released_; }

 protected:
  // Brings the CPU copy up to date before it is read or partly written (render textures read
  // back what was drawn into them).
  virtual void SyncPixelsFromGpu() const {}
  void MarkChanged(RectInt region);
  void UploadChanged();
  // The CPU copy, current, for a reader or writer: read back from the file if it was released.
  void ReadyPixels() const;

  int width_;
  int height_;
  mutable Image pixels_;
  SamplerState sampler_;
  DeviceResource<GpuTexture> gpu_;
  RectInt changed_{};  // empty when nothing changed since the last Apply
  bool appliedWithoutGpu_ = false;  // Apply was called before any GPU copy existed

 private:
  // A picture whose pixels are still in its file.
  Texture(int width, int height, std::filesystem::path source);
  static Image LoadPicture(const std::filesystem::path& path);
  void RestorePixels() const;

  std::filesystem::path source_;  // the PNG it was loaded from; empty for pictures made in code
  mutable bool released_ = false;
  mutable bool pixelsUsed_ = false;  // read or written on the CPU: the copy is kept
};

}  // namespace engine
