// ShapeBuilder: makes a collider's fixtures from its outline, placed in its body's space, and
// destroys them again. Internal to engine/physics.
//
// Notes
// - The simulation takes convex polygons of at most eight corners; larger or concave outlines
//   become several fixtures. An outline too small to have an area at its current scale (an
//   object scaled to 0 while it pops in) simply gets no fixture until it grows.
#pragma once

#include <string>

#include "engine/physics/PhysicsState.h"

namespace engine {

// Replaces the collider's fixtures. `problem` receives a description when the outline itself is
// faulty (fewer than three corners, crossing itself), empty otherwise.
void BuildFixtures(ColliderState& state, const Affine2& toBody, std::string& problem);
void DestroyFixtures(ColliderState& state);

}  // namespace engine
