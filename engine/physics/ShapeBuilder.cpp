/*
 * Turns a collider's geometry into Box2D fixtures on its body. BuildFixtures removes the old
 * fixtures, moves the geometry into body space and then makes one circle, one convex polygon or
 * several triangles. Size checks come after that move, so they judge the shape at its present
 * scale. Shapes that fail them get no fixture, and only faulty outlines fill in `problem`.
 */
#include "engine/physics/ShapeBuilder.h"

#include <cmath>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Outline.h"

namespace engine {
namespace {

// Below these the simulation cannot make a sound shape: it merges corners closer than half the
// slop and divides by the area.
constexpr float kMinEdge = b2_linearSlop;
constexpr float kMinArea = b2_linearSlop * b2_linearSlop;

bool SoundPiece(const std::vector<Vector2>& piece) {
  if (piece.size() < 3 || piece.size() > b2_maxPolygonVertices) return false;
  // The modulo closes the loop, so the edge from the last corner back to the first is measured
  // too.
  for (size_t i = 0; i < piece.size(); ++i)
    if ((piece[(i + 1) % piece.size()] - piece[i]).Magnitude() < kMinEdge) return false;
  // The signed area depends on the winding; its absolute value lets both directions pass.
  return std::fabs(outline::TwiceSignedArea(piece)) * 0.5f >= kMinArea;
}

void AddPiece(ColliderState& state, b2FixtureDef& def, const std::vector<Vector2>& piece) {
  if (!SoundPiece(piece)) return;
  b2Vec2 corners[b2_maxPolygonVertices];
  for (size_t i = 0; i < piece.size(); ++i) corners[i] = {piece[i].x, piece[i].y};
  b2PolygonShape shape;
  // CreateFixture clones the shape, so this local one may go out of scope; `def.shape` is set anew
  // for each piece.
  shape.Set(corners, static_cast<int32>(piece.size()));
  def.shape = &shape;
  state.fixtures.push_back(state.body->CreateFixture(&def));
}

void AddConvexPieces(ColliderState& state, b2FixtureDef& def, const std::vector<Vector2>& hull) {
  // Up to b2_maxPolygonVertices corners fit in one fixture; a larger hull is cut into triangles.
  if (hull.size() <= b2_maxPolygonVertices) {
    AddPiece(state, def, hull);
    return;
  }
  std::vector<outline::Triangle> triangles;
  outline::Triangulate(hull, triangles);
  for (const auto& t : triangles) AddPiece(state, def, {t[0], t[1], t[2]});
}

constexpr const char* kCrossing = "its outline crosses itself; its convex hull is used instead";

}  // namespace

// Takes the longer of the matrix's two columns: scales of 2 and 3 give 3, so a circle of radius
// 0.5 becomes 1.5 and stays round.
float Affine2::MaxScale() const { return std::max(std::sqrt(a * a + c * c), std::sqrt(b * b + d * d)); }

bool Affine2::Near(const Affine2& o) const {
  // The tolerance grows with the value: about 0.00001 near 0, about 0.001 at 100. A NaN never
  // counts as near.
  auto near = [](float p, float q) { return std::fabs(p - q) <= 1e-5f * (1 + std::fabs(p)); };
  return near(a, o.a) && near(b, o.b) && near(c, o.c) && near(d, o.d) && near(tx, o.tx) && near(ty, o.ty);
}

void DestroyFixtures(ColliderState& state) {
  if (state.body)
    for (b2Fixture* f : state.fixtures) state.body->DestroyFixture(f);
  state.fixtures.clear();
}

void BuildFixtures(ColliderState& state, const Affine2& toBody, std::string& problem) {
  problem.clear();
  DestroyFixtures(state);
  // Recorded before the early returns below, so a shape that yields no fixture still counts as
  // built for this placement.
  state.built = toBody;
  state.dirty = false;
  const Collider2D& collider = *state.collider;

  b2FixtureDef def;
  def.density = 1;  // the body's mass is set afterwards; density only spreads it
  def.friction = collider.Friction();
  def.restitution = collider.Bounciness();
  def.isSensor = collider.IsTrigger();
  // Leads from a fixture back to its collider state, which must therefore keep its address while
  // the fixtures exist.
  def.userData.pointer = reinterpret_cast<uintptr_t>(&state);

  ColliderGeometry geometry;
  collider.Geometry(geometry);
  if (geometry.kind == ColliderGeometry::Kind::Circle) {
    float radius = std::fabs(geometry.radius) * toBody.MaxScale();
    // The negated comparison also rejects NaN, which a plain `radius < kMinEdge` would let
    // through.
    if (!(radius >= kMinEdge) || !std::isfinite(radius)) return;
    b2CircleShape shape;
    shape.m_p = toBody.Apply(geometry.center);
    shape.m_radius = radius;
    def.shape = &shape;
    state.fixtures.push_back(state.body->CreateFixture(&def));
    return;
  }

  if (geometry.points.size() < 3) {
    problem = "its outline has fewer than three corners";
    return;
  }
  std::vector<Vector2> points(geometry.points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    b2Vec2 p = toBody.Apply(geometry.points[i]);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    points[i] = {p.x, p.y};
  }
  outline::Simplify(points, kMinEdge);
  // Too few corners left after simplifying means the outline is too small here, not faulty, so
  // `problem` stays empty.
  if (points.size() < 3) return;
  if (outline::CrossesItself(points)) {
    problem = kCrossing;
    points = outline::ConvexHull(points);
  }
  if (std::fabs(outline::TwiceSignedArea(points)) * 0.5f < kMinArea) return;
  if (outline::IsConvex(points)) {
    AddConvexPieces(state, def, points);
    return;
  }
  std::vector<outline::Triangle> triangles;
  // A failed triangulation is treated like a crossing outline: the hull replaces it and the
  // problem is reported.
  if (!outline::Triangulate(points, triangles)) {
    problem = kCrossing;
    AddConvexPieces(state, def, outline::ConvexHull(points));
    return;
  }
  for (const auto& t : triangles) AddPiece(state, def, {t[0], t[1], t[2]});
}

}  // namespace engine
