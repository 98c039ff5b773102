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
// - Detail: a picture from a file goes to the GPU at the detail its uses on screen need, in steps
//   of an eighth of each side from the whole picture down to a quarter, never with fewer of its
//   pixels than the screen pixels its largest use covers (art made for a tablet's screen shown in
//   a 720-line window goes up at five eighths: 39 % of its memory). Whoever draws it notes each use (NoteDetailNeeded); a later
//   use that needs more detail than the GPU copy has (a zoom, a larger window) uploads it again,
//   reading the file again, once it needs more than a small margin over what the copy holds (so
//   that a tween's overshoot costs nothing). Full detail always for pictures made in code,
//   pictures whose pixels are read or written (once they are, the GPU copy is replaced by a
//   full one), point-filtered ones, render textures, pictures drawn into a render texture,
//   pictures never noted, and small ones (under kReducibleSize on both sides). Width() and
//   Height() stay the picture's own size whatever the GPU holds.
// - Bits on the GPU: an opaque picture from a file can be held there as 16-bit RGB 5-6-5 in half
//   the memory of RGBA8 (SetGpuFormat; a sprite's settings file asks with "colorDepth": 16),
//   dithered as it goes up so that gradients show no bands (see Dither.h). The conversion reuses
//   the memory of the decoded pixels, which go after the upload as they always do. Readers still
//   get the file's 8-bit pixels; once its pixels are read or written the picture goes to the GPU
//   as RGBA8 again (from its next draw on), as it goes whole then. Always RGBA8: a picture whose
//   file has an alpha channel or a transparent colour, one made in code, and any picture on a
//   device that holds no 16-bit textures.
// - Decoding touches only the texture's own state: distinct textures may decode on different
//   threads at once (DecodePixels; see TextureDecoding.h).
// - A file that cannot be decoded when its pixels are needed (damaged after its header, or changed
//   to another size meanwhile) is logged once and reads as transparent from then on.
// - Pictures loaded from PNG have the colour of their shapes spread into the fully transparent
//   pixels around them (alpha stays 0), so that filtering leaves no dark fringe at their edges.
// - Out-of-range reads clamp to the edge; out-of-range writes are ignored. A pixel array of the
//   wrong length is refused with std::invalid_argument and changes nothing.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Image.h"
#include "engine/render/gpu/GpuDevice.h"

namespace engine {

// How a texture's GPU copy holds its pixels.
enum class TextureFormat {
  Rgba8,   // 8 bits per channel and alpha: 4 bytes a pixel
  Rgb565,  // 5 bits of red, 6 of green, 5 of blue, no alpha: 2 bytes a pixel, for opaque pictures
};

class Texture : public Object {
 public:
  // A texture of that size filled with `fill` (transparent black by default).
  Texture(int width, int height, Color32 fill = {});
  explicit Texture(Image image, std::string name = {});
  ~Texture() override;

  // Reads a PNG's header (the pixels wait for their first use, see the notes); the texture is
  // named after the file's stem. Throws ImageError for a file that is missing or holds no PNG.
  static std::unique_ptr<Texture> Load(const std::filesystem::path& path);

  int Width() const { return _width; }
  int Height() const { return _height; }

  FilterMode GetFilterMode() const { return _sampler.filter; }
  void SetFilterMode(FilterMode mode);
  WrapMode GetWrapMode() const { return _sampler.wrap; }
  void SetWrapMode(WrapMode mode);

  // The format asked for the GPU copy (RGBA8 unless set); it holds it where it can (see the
  // notes), from the next upload on.
  TextureFormat RequestedGpuFormat() const { return _requestedFormat; }
  void SetGpuFormat(TextureFormat format) { _requestedFormat = format; }
  // What the GPU copy holds (RGBA8 while there is none).
  TextureFormat GpuFormat() const { return _gpu.DeviceAlive() ? _uploadedFormat : TextureFormat::Rgba8; }
  // False only for a picture from a file without an alpha channel or a transparent colour: every
  // pixel it has is opaque.
  bool HasAlphaChannel() const { return _hasAlpha; }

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

  // The GPU copy on `device`, created and uploaded on first use, and uploaded again when its uses
  // need more detail than it has (see the notes).
  virtual GpuTexture GpuTextureFor(GpuDevice& device);

  // The GPU copy of a picture holds k / kDetailSteps of each of its sides, for k from
  // kFewestDetailSteps (a quarter) to kDetailSteps (the whole picture).
  static constexpr int kDetailSteps = 8;
  static constexpr int kFewestDetailSteps = 2;
  // A picture smaller than this on both sides always goes to the GPU whole.
  static constexpr int kReducibleSize = 256;
  // How much more detail than its GPU copy holds a use may ask for before the picture is uploaded
  // again (a tween overshoots by about a tenth).
  static constexpr float kDetailMargin = 1.15f;
  // Notes a use of the picture that shows `screenPixelsPerPixel` screen pixels for each of its own
  // pixels along the more demanding axis (1: at its own size; 0.5: at half its size).
  void NoteDetailNeeded(float screenPixelsPerPixel);
  // Notes a use that needs every pixel (drawn into a render texture).
  void NoteFullDetailNeeded() { _fullDetailNeeded = true; }
  // The most detail a use has asked for so far (0: no use noted).
  float DetailNeeded() const { return _detailNeeded; }
  // The share of each side the GPU copy holds (1: full detail, or no GPU copy).
  float DetailScale() const {
    return _gpu.DeviceAlive() ? static_cast<float>(_uploadedSteps) / kDetailSteps : 1.0f;
  }
  // True when the next GpuTextureFor(device) replaces a GPU copy that exists there (whoever
  // queued draws with the old copy draws them first).
  bool ReplacesGpuCopy(const GpuDevice& device) const { return _gpu.On(device) && NeedsNewCopy(device); }

  // True when drawing it on `device` would first read its file.
  bool AwaitsPixelsFor(const GpuDevice& device) const { return _released && !_gpu.On(device); }
  // Reads the pixels from the file now if they are not in memory, at the detail of the uses noted
  // so far (reduced while they are read, so that a large picture is never held whole only to be
  // made smaller). Touches nothing but this texture, so distinct textures may decode on different threads at once. Returns what went
  // wrong, empty when nothing did: the picture then reads as transparent and the caller logs the
  // message (the log belongs to the main thread).
  std::string DecodePixels() const;
  // How many times its file has been decoded.
  int FileReads() const { return _fileReads; }
  // True when a GPU copy exists on a live device.
  bool HasGpuCopy() const { return _gpu.DeviceAlive(); }
  // True when the pixels are not in memory: not yet decoded, or given up after upload (they
  // come back when read).
  bool CpuCopyReleased() const { return _released; }

 protected:
  // Brings the CPU copy up to date before it is read or partly written (render textures read
  // back what was drawn into them).
  virtual void SyncPixelsFromGpu() const {}
  void MarkChanged(RectInt region);
  void UploadChanged();
  // The CPU copy, current, for a reader or writer: read back from the file if it was released.
  void ReadyPixels() const;

  int _width;
  int _height;
  mutable Image _pixels;
  SamplerState _sampler;
  DeviceResource<GpuTexture> _gpu;
  RectInt _changed{};  // empty when nothing changed since the last Apply
  bool _appliedWithoutGpu = false;  // Apply was called before any GPU copy existed

 private:
  // A picture whose pixels are still in its file.
  Texture(int width, int height, bool hasAlpha, std::filesystem::path source);
  // The picture from its file at `steps` eighths of each side, its colours bled (see the notes).
  Image LoadPicture(int steps) const;
  void RestorePixels(int steps) const;
  std::string DecodePixelsAt(int steps) const;
  // Gives up pixels decoded at less than full detail: a reader, or an upload at another detail,
  // decodes them again.
  void DropReducedPixels() const;
  bool Reducible() const;
  // The fewest detail steps that still show `detail` screen pixels per picture pixel.
  int StepsFor(float detail) const;
  bool NeedsMoreDetail() const;
  // True when an upload now gives up the CPU copy after it (nothing reads, writes or waits to
  // send its pixels).
  bool DropsPixelsAfterUpload() const;
  // The format the GPU copy on `device` takes when it is uploaded now.
  TextureFormat FormatFor(const GpuDevice& device) const;
  // True when the GPU copy must be uploaded again: more detail, or RGBA8 pixels, are needed.
  bool NeedsNewCopy(const GpuDevice& device) const;
  void Upload(GpuDevice& device, int steps);

  std::filesystem::path _source;  // the PNG it was loaded from; empty for pictures made in code
  mutable bool _released = false;
  mutable bool _pixelsUsed = false;  // read or written on the CPU: the copy is kept
  mutable int _fileReads = 0;
  float _detailNeeded = 0;  // the largest noted use, in screen pixels per picture pixel
  bool _fullDetailNeeded = false;
  int _uploadedSteps = kDetailSteps;  // eighths of each side the GPU copy holds
  TextureFormat _requestedFormat = TextureFormat::Rgba8;
  TextureFormat _uploadedFormat = TextureFormat::Rgba8;  // what the GPU copy holds
  mutable bool _hasAlpha = true;  // as its file's header says, read again with each decode
  mutable int _heldSteps = kDetailSteps;  // and the CPU copy, while it is held
};

}  // namespace engine
