// The colours of the level designer's gizmos, one per kind of mark, so that marks of different
// kinds that overlap in a picture stay apart (the README's Developer tools section lists them).
#pragma once

#include "engine/core/Math.h"

namespace plumwick::gizmo_colors {

// A drag target: where a dropped object still lands, and where the magnet catches it; the line
// joins the object to its target.
inline constexpr engine::Color kDragSnap{0.0f, 0.9f, 1.0f, 1.0f};
inline constexpr engine::Color kDragMagnet{0.25f, 0.35f, 1.0f, 1.0f};
inline constexpr engine::Color kDragPath{0.0f, 0.9f, 1.0f, 0.45f};
// A puzzle piece's place: a cross on the place and the circle its centre must be dropped inside.
inline constexpr engine::Color kPuzzleTarget{1.0f, 0.55f, 0.1f, 1.0f};
// The pipe grid: its cells, a pipe's open side that meets an open neighbour, one that leads
// nowhere, and the water's inlet and outlet.
inline constexpr engine::Color kPipeCell{0.7f, 0.7f, 0.7f, 0.7f};
inline constexpr engine::Color kPipeJoined{0.1f, 0.75f, 0.2f, 1.0f};
inline constexpr engine::Color kPipeDeadEnd{1.0f, 0.2f, 0.2f, 1.0f};
inline constexpr engine::Color kPipeInlet{0.3f, 0.75f, 1.0f, 0.9f};
inline constexpr engine::Color kPipeOutlet{0.65f, 0.3f, 1.0f, 0.9f};
// A controller of the current stage waiting for the child.
inline constexpr engine::Color kAwakeController{1.0f, 0.2f, 1.0f, 1.0f};

}  // namespace plumwick::gizmo_colors
