// Sprite: a picture to draw in the world — a rectangle of a texture, its pivot and how many of its
// pixels make one world unit. Sprite renderers, particle systems and game code draw with one.
//
//   Sprite* logo = Resources::Load<Sprite>("Logo/logo");   // resources/Logo/logo.png, whole picture
//   auto piece = Sprite::Create(texture, {0, 0, 64, 64}, {0.5f, 0.5f}, 100);  // made in code
//
// Notes
// - Loading by resource path finds "resources/<path>.png" in the content roots (art rasterised at
//   build time lands in the build's content). The whole picture is the sprite, pivot at its
//   centre, 100 pixels per unit, unless a file "resources/<path>.sprite.json" beside it says
//   otherwise:  {"pixelsPerUnit": 160, "pivot": [0.5, 0], "rect": [0, 0, 256, 128],
//               "wrapMode": "repeat", "filterMode": "point", "colorDepth": 16}   (every member optional).
//   A faulty settings file throws SceneFileError naming the file and the member.
// - "colorDepth" is the bits per pixel the picture is held in on the GPU: 32 (RGBA8, the default)
//   or 16 (RGB 5-6-5, dithered: half the memory, for opaque backdrops and other pictures without
//   an alpha channel; see Texture). A picture with an alpha channel that asks for 16 is logged as
//   an error and stays at 32 bits.
// - Loading a Texture by resource path gives the same picture (sprites of one file share it).
// - The rectangle is in pixels of the texture, origin bottom-left; the pivot is a fraction of the
//   rectangle from its bottom-left corner ((0.5, 0.5) is the centre).
// - A sprite names its texture by weak handle: the texture must outlive it (loaded ones do).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite : public Object {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  Sprite(Texture* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = kDefaultPixelsPerUnit,
         std::string name = {});
  // A sprite of a texture made in code; an empty rectangle means the whole texture. Throws
  // std::invalid_argument for a missing texture, a rectangle outside it or pixelsPerUnit <= 0.
  static std::unique_ptr<Sprite> Create(Texture* texture, Rect rect = {}, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = kDefaultPixelsPerUnit);

  Texture* GetTexture() const { return _texture.Get(); }
  // The rectangle of the texture, in pixels.
  Rect GetRect() const { return _rect; }
  // Fractions of the rectangle, from its bottom-left corner.
  Vector2 Pivot() const { return _pivot; }
  // The pivot in pixels from the rectangle's bottom-left corner.
  Vector2 PivotPixels() const { return {_pivot.x * _rect.width, _pivot.y * _rect.height}; }
  float PixelsPerUnit() const { return _pixelsPerUnit; }

  // Its size in world units at scale 1.
  Vector2 Size() const { return {_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit}; }
  // Its extent around the pivot in local world units (the pivot is at 0, 0).
  Rect LocalBounds() const;
  // The rectangle in texture coordinates (0..1, v upwards).
  Rect TextureRect() const;

 private:
  Ref<Texture> _texture;
  Rect _rect;
  Vector2 _pivot;
  float _pixelsPerUnit;
};

}  // namespace engine
