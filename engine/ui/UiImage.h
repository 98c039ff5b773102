// UiImage: an interface picture — a texture (or a part of one) filling its rectangle, tinted by
// its colour; without a texture a plain coloured rectangle. Registered as "Image".
//
// Notes
// - Simple images stretch the picture over the rectangle; with preserveAspect the picture keeps
//   its proportions and is centred in the rectangle.
// - Sliced images (imageType 1) keep the corners of the picture at their size and stretch the
//   edges and the middle (nine slices); `border` gives the corners' sizes in texture pixels
//   (left, bottom, right, top), which are drawn as as many interface units. Borders wider than
//   the rectangle shrink in proportion.
// - An image without a material of its own whose colour's alpha is under half of 1/255 is not
//   drawn (the interface's material would leave the pixels under it as they were); it is still
//   hit by raycasts, as a touch area is.
// - Fields: those of Graphic, "texture", "uvRect" ([u, v, width, height], default the whole
//   texture), "imageType" (0 simple, 1 sliced), "border", "preserveAspect".
#pragma once

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class UiImage : public Graphic {
 public:
  enum class ImageType : int { Simple = 0, Sliced = 1 };

  Texture* GetTexture() const { return _texture.Get(); }
  void SetTexture(Texture* texture) { _texture = texture; }
  Rect UvRect() const { return _uvRect; }
  void SetUvRect(Rect uv) { _uvRect = uv; }
  ImageType Type() const { return _imageType; }
  void SetType(ImageType type) { _imageType = type; }
  Vector4 Border() const { return _border; }
  void SetBorder(Vector4 border) { _border = border; }
  bool PreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool on) { _preserveAspect = on; }

  void Draw(UiDrawContext& context) override;

  static void Describe(TypeDescription<UiImage>& t) {
    t.Base<Graphic>();
    t.Field("texture", &UiImage::_texture).Field("uvRect", &UiImage::_uvRect).Field("imageType", &UiImage::_imageType);
    t.Field("border", &UiImage::_border).Field("preserveAspect", &UiImage::_preserveAspect);
  }

 private:
  void DrawPart(UiDrawContext& context, const Matrix4x4& model, engine::Rect local, engine::Rect uv) const;
  void DrawSliced(UiDrawContext& context, const Matrix4x4& model, engine::Rect local) const;

  Ref<Texture> _texture;
  engine::Rect _uvRect{0, 0, 1, 1};
  ImageType _imageType = ImageType::Simple;
  Vector4 _border{};
  bool _preserveAspect = false;
};

}  // namespace engine
