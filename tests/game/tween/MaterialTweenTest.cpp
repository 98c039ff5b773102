// Material parameters through Utils and through the tween bindings, on a renderer's own material.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "TweenTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/tween/Utils.h"

using namespace tweentest;
using engine::Color;
using engine::Material;
using engine::Vector4;
using plumwick::Utils;

namespace {

// Draw is overridden with an empty body so that the class can be instantiated; the tests need a
// renderer just for its material.
class PlainRenderer : public engine::Renderer {
 public:
  void Draw(engine::QuadRenderer&) override {}
};

// Two objects start on one shared material, so a test can see whether a write stayed on the first
// object's own instance or leaked into the shared one and the second object.
class MaterialTweens : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = object->AddComponent<PlainRenderer>();
    renderer->SetSharedMaterial(&shared);
    other->AddComponent<PlainRenderer>()->SetSharedMaterial(&shared);
    shared.SetVector("_ShadowOffset", {1, 2, 3, 4});
    shared.SetColor("_ShadowColor", {0.1f, 0.2f, 0.3f, 0.5f});
    shared.SetMainColor({1, 0.5f, 0.25f, 1});
  }
  Material& Own() { return *renderer->GetMaterial(); }
  // The tween finds the shader property through the segment's data field. The parameter is taken
  // by value, so the caller's segment is not changed.
  static TweenParam Named(TweenParam p, std::string name) {
    p.data = std::move(name);
    return p;
  }

  // Members are built in declaration order, so the engine exists before the scene objects are
  // created and is destroyed after the other members.
  engine::Engine engine;
  Material shared{"Custom/MaskShadowShader"};
  engine::SceneObject* object = engine::SceneObject::Create("Piece");
  engine::SceneObject* other = engine::SceneObject::Create("Other");
  PlainRenderer* renderer = nullptr;
  Tween tween;
};

TEST_F(MaterialTweens, VectorComponentsStoreTheFourthAsZeroOnTheOwnInstance) {
  Utils::SetMParamX(*object, "_ShadowOffset", 9);
  EXPECT_EQ(Own().GetVector("_ShadowOffset"), (Vector4{9, 2, 3, 0}));
  EXPECT_EQ(shared.GetVector("_ShadowOffset"), (Vector4{1, 2, 3, 4})) << "the shared material is left alone";
  EXPECT_FALSE(other->GetComponent<PlainRenderer>()->HasOwnMaterial());
  // This write builds on the previous one: x stays 9 and z turns from 3 to 7.
  Utils::SetMParamZ(*object, "_ShadowOffset", 7);
  EXPECT_EQ(Own().GetVector("_ShadowOffset"), (Vector4{9, 2, 7, 0}));
  EXPECT_EQ(Utils::GetMParamVector(*object, "_ShadowOffset"), (engine::Vector3{9, 2, 7}));
}

TEST_F(MaterialTweens, ColourChannelsKeepTheOthers) {
  // Two writes to one colour: the second must read back the alpha of 0 that the first stored, not
  // the original 0.5.
  Utils::SetMParamA(*object, "_ShadowColor", 0);
  Utils::SetMParamG(*object, "_ShadowColor", 0.75f);
  EXPECT_EQ(Own().GetColor("_ShadowColor"), (Color{0.1f, 0.75f, 0.3f, 0}));
}

TEST_F(MaterialTweens, TweensOfVectorColourAndAlpha) {
  // NOT_SET as the initial value makes the segment start from the current one, so y runs from 2 to
  // 0 and stands at 1 after half a second.
  TweenParam offset = Named(Segment(TweenType::YMATPARAM, 0, 1, TweenParam::NOT_SET, 0), "_ShadowOffset");
  TweenParam strength = Named(Segment(TweenType::AMATPARAM, 0, 1, TweenParam::NOT_SET, 0), "_ShadowColor");
  TweenParam fade = Segment(TweenType::ALPHA, 0, 1, TweenParam::NOT_SET, 0);
  tween.addObjectTween(object, {offset, strength, fade}, false, 0);
  EXPECT_EQ(Own().GetVector("_ShadowOffset"), (Vector4{1, 2, 3, 0})) << "the time-0 write already drops w";
  tween.update(0.5f);
  EXPECT_EQ(Own().GetVector("_ShadowOffset"), (Vector4{1, 1, 3, 0}));
  // Alpha starts at 0.5 here and at 1 in the main colour, so half-way they are 0.25 and 0.5.
  EXPECT_EQ(Own().GetColor("_ShadowColor"), (Color{0.1f, 0.2f, 0.3f, 0.25f}));
  EXPECT_EQ(Own().MainColor(), (Color{1, 0.5f, 0.25f, 0.5f})) << "red, green and blue kept";
  tween.update(0.5f);
  EXPECT_EQ(Own().MainColor().a, 0.0f);
  EXPECT_EQ(shared.MainColor().a, 1.0f);
}

TEST_F(MaterialTweens, NoRendererIsAnErrorAndAMissingPropertyIsLoggedOnce) {
  engine::SceneObject* bare = engine::SceneObject::Create("Bare");
  EXPECT_THROW(tween.addObjectTween(bare, {Segment(TweenType::ALPHA, 0, 1, TweenParam::NOT_SET, 0)}, false, 0),
               std::runtime_error);
  // The failed call must leave no half-registered tween behind.
  EXPECT_EQ(tween.tweensData.Count(), 0u);

  std::vector<std::string> errors;
  // Keeps the expected error off the console; the echo is switched back on below for the tests
  // that follow.
  engine::Log::SetEchoToStderr(false);
  int id = engine::Log::AddListener([&](std::string_view m, engine::LogLevel level) {
    if (level == engine::LogLevel::Error) errors.emplace_back(m);
  });
  Utils::SetMParamX(*object, "_Missing", 1);
  Utils::SetMParamX(*object, "_Missing", 2);
  // The listener captures the local vector by reference, so it has to go before the vector does.
  engine::Log::RemoveListener(id);
  engine::Log::SetEchoToStderr(true);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"_Missing\""), std::string::npos) << errors[0];
  // The components never written read as zero, and the second write replaces the first.
  EXPECT_EQ(Own().GetVector("_Missing"), (Vector4{2, 0, 0, 0})) << "the value is kept all the same";
}

}  // namespace
