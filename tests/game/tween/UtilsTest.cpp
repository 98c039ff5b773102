#include "game/tween/Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/tween/SceneObjectExtensions.h"
#include "game/tween/Vector2Extension.h"

using namespace plumwick;

using engine::SceneObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using plumwick::Utils;
using plumwick::Vector2Extension;

namespace {

// Built on the first call and kept for the whole run, so names noted in one test are still there
// in the next until someone clears the list.
std::vector<std::string>& Destroyed() {
  static std::vector<std::string> names;
  return names;
}

// Notes the owner's name while the object is being destroyed, which turns the order of destruction
// into a list that can be compared.
class DestroyNote : public engine::Component {
 protected:
  void OnDestroy() override { Destroyed().push_back(Owner().Name()); }
};

// Unrelated to engine::Component, so a component can be found through it only if its class derives
// from both.
struct ITapped {
  virtual ~ITapped() = default;
  virtual int Tag() const = 0;
};
// Has no ITapped, so the interface search has to pass over it.
class Plain : public engine::Component {};
class Tapped : public engine::Component, public ITapped {
 public:
  int tag = 0;
  int Tag() const override { return tag; }
};

class Hierarchy : public ::testing::Test {
 protected:
  engine::Engine engine;
  // Passing false to SetParent keeps the local pose, so a new child moves and turns with its
  // parent instead of holding its place in the world.
  SceneObject* Make(const char* name, SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name);
    if (parent) o->GetTransform().SetParent(&parent->GetTransform(), false);
    return o;
  }
};

TEST_F(Hierarchy, DestroyAllChildrenImmediateGoesFromTheLastChildToTheFirst) {
  Destroyed().clear();
  SceneObject* parent = Make("P");
  for (const char* name : {"A", "B", "C"}) Make(name, parent)->AddComponent<DestroyNote>();
  // Immediate destruction shortens the child list at each step. Going from the end leaves the
  // indices of the children still to come unchanged.
  Utils::DestroyAllChildrenImmediate(parent->GetTransform());
  EXPECT_EQ(Destroyed(), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
}

TEST_F(Hierarchy, DestroyAllChildrenWaitsForTheEndOfTheFrame) {
  SceneObject* parent = Make("P");
  engine::Ref<SceneObject> a = Make("A", parent), b = Make("B", parent);
  Utils::DestroyAllChildren(parent->GetTransform());
  // The references turn false once their objects are destroyed, so they show that both children
  // live until the frame has run.
  EXPECT_TRUE(a && b);
  engine.RunFrame(0.1);
  EXPECT_FALSE(a || b);
  EXPECT_TRUE(engine::Ref<SceneObject>(parent));
}

TEST_F(Hierarchy, LayersChangeOverTheWholeTree) {
  SceneObject* parent = Make("P");
  SceneObject* child = Make("C", parent);
  SceneObject* grandchild = Make("G", child);
  SceneObject* other = Make("O", parent);
  child->SetLayer(5);
  grandchild->SetLayer(5);
  other->SetLayer(3);
  // Only objects on layer 5 move to 8. The parent is on 0 and keeps it, yet the walk goes on below
  // it and reaches child and grandchild.
  SceneObjectExtensions::SwitchLayerRecursively(*parent, 5, 8);
  EXPECT_EQ(parent->Layer(), 0);
  EXPECT_EQ(child->Layer(), 8);
  EXPECT_EQ(grandchild->Layer(), 8);
  EXPECT_EQ(other->Layer(), 3);
  other->SetLayer(5);
  Make("OG", other)->SetLayer(5);
  SceneObjectExtensions::SwitchLayerRecursively(*parent, 3, 9);  // nothing on 3: still walks everything
  EXPECT_EQ(other->Layer(), 5);
  SceneObjectExtensions::SetLayerRecursively(*parent, 2);
  for (SceneObject* o : {parent, child, grandchild, other}) EXPECT_EQ(o->Layer(), 2) << o->Name();
}

TEST_F(Hierarchy, ChildrenListsAndRecursiveActivation) {
  SceneObject* parent = Make("P");
  SceneObject* a = Make("A", parent);
  SceneObject* b = Make("B", parent);
  SceneObject* deep = Make("D", a);
  b->SetActive(false);
  // Lists direct children only, so D under A is missing. The flag decides whether inactive
  // children such as B are included.
  EXPECT_EQ(Utils::GetChildrenInObject(*parent, true), (std::vector<Transform*>{&a->GetTransform(), &b->GetTransform()}));
  EXPECT_EQ(Utils::GetChildrenInObject(*parent, false), (std::vector<Transform*>{&a->GetTransform()}));

  // The last argument says whether the object itself changes too. With false the parent stays
  // active while everything below it, down to D, is switched off.
  Utils::SetActiveRecursively(parent, false, false);
  EXPECT_TRUE(parent->ActiveSelf());
  EXPECT_FALSE(a->ActiveSelf() || b->ActiveSelf() || deep->ActiveSelf());
  Utils::SetActiveRecursively(parent, true, true);
  // ActiveInHierarchy for D also needs A and the parent to be active, so it covers the whole
  // chain.
  EXPECT_TRUE(parent->ActiveSelf() && a->ActiveSelf() && b->ActiveSelf() && deep->ActiveInHierarchy());
  Utils::SetActiveRecursively(nullptr, false, true);  // an empty object does nothing

  SceneObject* loose = Make("L");
  // The first argument becomes the child and the second its parent, the reverse of what the name
  // may suggest.
  Utils::AddChild(*loose, *a);
  EXPECT_EQ(loose->GetTransform().Parent(), &a->GetTransform());
}

TEST_F(Hierarchy, OneComponentSetters) {
  SceneObject* parent = Make("P");
  parent->GetTransform().SetLocalPosition({1, 1, 1});
  parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
  SceneObject* o = Make("O", parent);
  Transform& t = o->GetTransform();
  t.SetLocalPosition({1, 0, 0});
  // The parent's quarter turn carries local (1, 0, 0) to world (1, 2, 1). Setting world y to 7
  // must leave world x and z at 1, although locally it is x that changes, from 1 to 6.
  Utils::SetY(*o, 7);
  EXPECT_NEAR(t.Position().x, 1, 1e-5f);
  EXPECT_NEAR(t.Position().y, 7, 1e-5f);
  EXPECT_NEAR(t.Position().z, 1, 1e-5f);
  t.SetLocalScale({2, 3, 4});
  Utils::SetScaleZ(t, 9);
  EXPECT_EQ(t.LocalScale(), (Vector3{2, 3, 9}));
  // The angle is set in world space: 180 less the parent's 90 leaves 90 locally.
  Utils::SetEulerZ(t, 180);
  EXPECT_NEAR(t.EulerAngles().z, 180, 1e-4f) << "world angle";
  EXPECT_NEAR(t.LocalEulerAngles().z, 90, 1e-4f);
}

TEST_F(Hierarchy, LookAt2DTurnsUpTowardsThePosition) {
  SceneObject* o = Make("O");
  o->GetTransform().SetPosition({0, 1, 0});
  // From (0, 1) the target lies straight down, so up has to turn by 180. In the next case it lies
  // to the right, a clockwise quarter turn, read as 270.
  EXPECT_NEAR(Utils::LookAt2D(o->GetTransform(), {0, 0, 0}).EulerAngles().z, 180, 1e-3f);
  EXPECT_NEAR(Utils::LookAt2D(o->GetTransform(), {1, 1, 0}).EulerAngles().z, 270, 1e-3f);
  EXPECT_EQ(o->GetTransform().EulerAngles().z, 0.0f) << "returned, not applied";
}

TEST_F(Hierarchy, InterfacesAndGetOrAdd) {
  SceneObject* o = Make("O");
  EXPECT_EQ(SceneObjectExtensions::GetInterface<ITapped>(*o), nullptr);
  o->AddComponent<Plain>();
  o->AddComponent<Tapped>()->tag = 1;
  o->AddComponent<Tapped>()->tag = 2;
  // Two components match, and the one added first is returned.
  ITapped* found = SceneObjectExtensions::GetInterface<ITapped>(*o);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Tag(), 1);

  Plain* plain = o->GetComponent<Plain>();
  EXPECT_EQ(SceneObjectExtensions::GetOrAddComponent<Plain>(*o), plain);
  // Called on a component, the helper adds the new one to that component's owner.
  DestroyNote* added = SceneObjectExtensions::GetOrAddComponent<DestroyNote>(*plain);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(o->GetComponent<DestroyNote>(), added);
}

TEST(ShuffleList, ShortListsStayAndLongerOnesArePermuted) {
  std::vector<int> empty;
  Utils::ShuffleList(empty);
  EXPECT_TRUE(empty.empty());
  std::vector<std::string> one{"only"};
  Utils::ShuffleList(one);
  EXPECT_EQ(one, std::vector<std::string>{"only"});

  // The fixed seed makes every run draw the same numbers, so neither the order check nor the
  // counts below can fail by chance now and then.
  engine::Random::InitState(7);
  std::vector<int> ordered(20);
  std::iota(ordered.begin(), ordered.end(), 0);
  std::vector<int> list = ordered;
  Utils::ShuffleList(list);
  EXPECT_TRUE(std::is_permutation(list.begin(), list.end(), ordered.begin()));
  EXPECT_NE(list, ordered);

  // Every arrangement of three is reachable, about equally often.
  std::map<std::vector<int>, int> seen;
  // Six arrangements share 6000 draws, about 1000 each. The spread of a fair count is about 29, so
  // the margin of 150 is roughly five times that, while a skewed shuffle shows up.
  for (int i = 0; i < 6000; ++i) {
    std::vector<int> three{0, 1, 2};
    Utils::ShuffleList(three);
    ++seen[three];
  }
  EXPECT_EQ(seen.size(), 6u);
  for (auto& [arrangement, count] : seen) EXPECT_NEAR(count, 1000, 150);
}

TEST(Vector2Extension, RotateAndProject) {
  Vector2 r = Vector2Extension::Rotate({1, 0}, 90);
  EXPECT_EQ(r, (Vector2{0, 1})) << "counter-clockwise, exact at a quarter turn";
  // With cosine 0.866 and sine 0.5 the result is about (-0.134, 2.232).
  r = Vector2Extension::Rotate({1, 2}, 30);
  const float c = std::cos(30 * engine::kDeg2Rad), s = std::sin(30 * engine::kDeg2Rad);
  EXPECT_NEAR(r.x, c - 2 * s, 1e-6f);
  EXPECT_NEAR(r.y, s + 2 * c, 1e-6f);
  // The dot product 6 over the squared length 4 gives 1.5 times (2, 0), so the length of the
  // second vector does not matter.
  EXPECT_EQ(Vector2Extension::Project({3, 4}, {2, 0}), (Vector2{3, 0}));
  // A zero vector gives no direction to project on. The result is not finite rather than zero, so
  // a caller has to rule this case out beforehand.
  Vector2 nan = Vector2Extension::Project({3, 4}, {0, 0});
  EXPECT_FALSE(std::isfinite(nan.x) && std::isfinite(nan.y));
}

}  // namespace
