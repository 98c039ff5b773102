/*
 * Scales camera space into device coordinates and puts the inverse of the camera's placement in
 * front of it; the position form only builds that placement and delegates.
 */
#include "engine/render/Projection.h"

namespace engine {

Matrix4x4 OrthographicViewProjection(const Matrix4x4& cameraToWorld, float orthographicSize, float aspect,
                                     float nearClip, float farClip) {
  Matrix4x4 projection;
  projection.At(0, 0) = 1.0f / (orthographicSize * aspect);
  projection.At(1, 1) = 1.0f / orthographicSize;
  // Depth maps nearClip to −1 and farClip to 1: with 0.3 and 1000, z = 0.3 gives −999.7 / 999.7 =
  // −1.
  projection.At(2, 2) = 2.0f / (farClip - nearClip);
  projection.At(2, 3) = -(farClip + nearClip) / (farClip - nearClip);
  return projection * cameraToWorld.Inverse();
}

Matrix4x4 OrthographicViewProjection(Vector3 position, float orthographicSize, float aspect, float nearClip,
                                     float farClip) {
  Matrix4x4 cameraToWorld;
  cameraToWorld.At(0, 3) = position.x;
  cameraToWorld.At(1, 3) = position.y;
  cameraToWorld.At(2, 3) = position.z;
  return OrthographicViewProjection(cameraToWorld, orthographicSize, aspect, nearClip, farClip);
}

}  // namespace engine
