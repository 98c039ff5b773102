// Gizmos: outlines drawn over the running game for the developers who build levels — colliders,
// triggers, layout frames — shown while gizmos are on (the --gizmos flag or the debug overlay).
//
//   ENGINE_REGISTER_GIZMO(engine::Collider2D, DrawColliderGizmo)   // any file, any layer above
//   void DrawColliderGizmo(const engine::Collider2D& collider, engine::GizmoCanvas& canvas) {
//     canvas.WireBox(collider.GetTransform().Position(), {1, 1}, {0, 1, 0, 1});
//   }
//
// Notes
// - A drawer is keyed by the component type it is registered for and serves that type and the
//   types derived from it; registering a type again replaces its drawer.
// - Drawers run for components enabled on objects active in the hierarchy, in object order.
// - Shapes are given in world units; the GUI pass projects them through the main camera and paints
//   them under the GUI windows. Without a camera nothing is painted.
#pragma once

#include <functional>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// One shape in world coordinates: a polyline, closed or open, outlined or filled.
struct GizmoShape {
  std::vector<Vector3> points;
  Color color;
  bool closed = true;
  bool filled = false;  // a filled shape is convex
};

// What a drawer draws on: it records shapes for the GUI pass to paint.
class GizmoCanvas {
 public:
  // A box of full width and height `size` around `center`, in the plane z = center.z.
  void WireBox(Vector3 center, Vector2 size, Color color);
  void FilledBox(Vector3 center, Vector2 size, Color color);
  void WireCircle(Vector3 center, float radius, Color color, int segments = 32);
  void Line(Vector3 from, Vector3 to, Color color);
  void Polyline(std::vector<Vector3> points, bool closed, Color color);

  const std::vector<GizmoShape>& Shapes() const { return _shapes; }
  void Clear() { _shapes.clear(); }

 private:
  std::vector<GizmoShape> _shapes;
};

class Gizmos {
 public:
  using Drawer = std::function<void(Component& component, GizmoCanvas& canvas)>;

  static bool Enabled();
  static void SetEnabled(bool enabled);

  template <class T, class F>
  static void Register(F draw) {
    RegisterDrawer(typeid(T), [draw](Component& c, GizmoCanvas& canvas) {
      if (auto* t = dynamic_cast<T*>(&c)) draw(*t, canvas);
    });
  }
  static void RegisterDrawer(std::type_index type, Drawer drawer);
  static void Unregister(std::type_index type);

  // Runs every drawer on every component it serves (see Notes), whether gizmos are on or not.
  static void DrawAll(GizmoCanvas& canvas);
};

}  // namespace engine

#define ENGINE_GIZMO_CONCAT2(a, b) a##b
#define ENGINE_GIZMO_CONCAT(a, b) ENGINE_GIZMO_CONCAT2(a, b)
#define ENGINE_REGISTER_GIZMO(Type, Function)                                                   \
  namespace {                                                                                   \
  const bool ENGINE_GIZMO_CONCAT(engine_gizmo_registered_, __LINE__) = [] {                     \
    ::engine::Gizmos::Register<Type>(Function);                                                 \
    return true;                                                                                \
  }();                                                                                          \
  }
