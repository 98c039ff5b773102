// Projection: the view-projection matrix of an orthographic camera, for the quad renderer.
//
// Notes
// - The camera looks along +z, like the content's cameras (a camera at z = −10 sees objects at
//   z = 0); what lies between nearClip and farClip in front of it is drawn.
// - The view is 2·size·aspect wide and 2·size high in world units, centred on the camera.
// - Mapping a world point through the matrix gives normalised device coordinates (−1..1); a
//   viewport of w × h pixels puts them at ((x + 1)/2·w, (y + 1)/2·h) from its bottom-left corner.
#pragma once

#include "engine/core/Math.h"

namespace engine {

// `cameraToWorld` places the camera (its position and rotation; scale is not expected).
Matrix4x4 OrthographicViewProjection(const Matrix4x4& cameraToWorld, float orthographicSize, float aspect,
                                     float nearClip = 0.3f, float farClip = 1000.0f);
// For an unrotated camera at `position`.
Matrix4x4 OrthographicViewProjection(Vector3 position, float orthographicSize, float aspect,
                                     float nearClip = 0.3f, float farClip = 1000.0f);

}  // namespace engine
