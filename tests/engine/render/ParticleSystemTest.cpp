// Particle systems: emission by rate and bursts, ageing, Stop letting the living finish, Clear,
// the particle cap, one-shot cycles, scaled time, templates that play when cloned, and drawing.
#include <gtest/gtest.h>

#include "SceneRenderSupport.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/render/AmbientMotion.h"
#include "engine/render/ParticleSystem.h"

namespace engine::test {
namespace {

// Checks a particle system by running engine frames of a fixed length and then looking at its
// particle count, ages and emitting and playing flags. Make builds an object whose system already
// plays, and Frames advances the engine that the fixture owns, so expected counts follow from rate
// x step x frames. Some tests call Emit and Simulate directly, which need no frame. The drawing
// test at the end puts particles in front of a sprite and checks quads, draw calls and, on GL
// backends, pixels.
class Particles : public ::testing::Test {
 protected:
  ParticleSystem* Make(float rate, float lifetime) {
    SceneObject* o = SceneObject::Create("Effect");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->emissionRate = rate;
    ps->startLifetime = lifetime;
    return ps;
  }
  // With the default step of 0.1 s a frame adds a tenth of the emission rate.
  void Frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  Engine engine;
};

TEST_F(Particles, EmitAtTheirRateAgeAndGoAtTheEndOfTheirLives) {
  // Ten a second at 0.1 s a frame is one birth a frame, hence five after five frames.
  ParticleSystem* ps = Make(10, 1);
  EXPECT_TRUE(ps->IsPlaying()) << "plays when created";
  Frames(5);
  EXPECT_EQ(ps->ParticleCount(), 5);
  const float oldest = ps->Particles().front().age;
  EXPECT_NEAR(oldest, 0.4f, 1e-4f) << "born in the first frame, aged by the four after";
  Frames(20);
  // After 25 frames births and deaths balance. The tolerance of one allows for rounding when ten
  // steps of 0.1 are compared with a lifetime of 1.
  EXPECT_NEAR(ps->ParticleCount(), 10, 1) << "a steady state of rate x lifetime";
  for (const auto& p : ps->Particles()) EXPECT_LT(p.age, 1.0f);
}

TEST_F(Particles, StopEndsEmissionAndTheLivingFinishTheirLives) {
  // Two births a frame: about twenty live after ten frames, the oldest aged 0.9 s.
  ParticleSystem* ps = Make(20, 1);
  Frames(10);
  const int alive = ps->ParticleCount();
  ASSERT_GT(alive, 10);
  ps->Stop();
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_TRUE(ps->IsPlaying()) << "still showing its particles";
  // This frame brings the first births to an age of 1 s, the end of their lives.
  Frames(1);
  EXPECT_LT(ps->ParticleCount(), alive) << "the oldest went, none came";
  // Six frames after Stop the last births are 0.6 s old and still live. The five frames after that
  // take them to 1.1 s, past their lifetime.
  Frames(5);
  EXPECT_GT(ps->ParticleCount(), 0);
  Frames(5);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
  ps->Play();
  Frames(2);
  EXPECT_GT(ps->ParticleCount(), 0) << "plays again";
  ps->Clear();
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_TRUE(ps->IsEmitting()) << "Clear leaves the emission on";
}

TEST_F(Particles, BurstsFireOncePerCycleAndAOneShotCycleEnds) {
  // Rate 0 leaves the bursts as the only source, and a life of 10 s outlasts the test, so the
  // count is the sum of the bursts fired.
  ParticleSystem* ps = Make(0, 10);
  ps->duration = 1;
  // 0.55 lies between the frame ends at 0.5 and 0.6, so rounding in the summed time cannot shift
  // the burst to another frame.
  ps->bursts = {{0, 5}, {0.55f, 3}};
  ps->looping = true;
  ps->Play();
  Frames(1);
  EXPECT_EQ(ps->ParticleCount(), 5) << "the burst at 0 fires in the first frame";
  Frames(5);
  EXPECT_EQ(ps->ParticleCount(), 8);
  // Eleven frames reach 1.1 s, past the 1 s cycle: 5 + 3 + 5 = 13.
  Frames(5);
  EXPECT_EQ(ps->ParticleCount(), 13) << "the next cycle's burst at 0";
  ps->Clear();
  ps->looping = false;
  // Play has to start the cycle over. Carrying on from 1.1 s would miss the burst at 0 and give 3
  // particles instead of 8.
  ps->Play();
  Frames(15);
  EXPECT_EQ(ps->ParticleCount(), 8) << "one cycle only";
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(Particles, TheCapLimitsTheLivingAndEmitWorksWithoutPlaying) {
  // One frame asks for 100 particles, well over the cap, and a life of 5 s means that none makes
  // room by dying.
  ParticleSystem* ps = Make(1000, 5);
  ps->maxParticles = 30;
  Frames(3);
  EXPECT_EQ(ps->ParticleCount(), 30);
  ps->Stop();
  // Stop leaves the thirty alive, so they are cleared to make the count after Emit exact.
  ps->Clear();
  ps->Emit(4);
  EXPECT_EQ(ps->ParticleCount(), 4);
  EXPECT_FALSE(ps->IsEmitting());
}

TEST_F(Particles, ParticlesFlyFallChangeColourAndSizeOverLife) {
  ParticleSystem* ps = Make(0, 2);
  ps->GetTransform().SetPosition({1, 2, 0});
  ps->spreadAngle = 0;
  ps->startSpeed = 3;
  ps->gravity = {0, -2};
  ps->startColor = Color(1, 0, 0, 1);
  ps->endColor = Color(0, 0, 1, 0);
  ps->startSize = 1;
  ps->endSize = 3;
  ps->Emit(1);
  // One step of 1 s is half of the 2 s life, so colour and size stand halfway between start and
  // end.
  ps->Simulate(1);
  const ParticleSystem::Particle& p = ps->Particles().at(0);
  EXPECT_NEAR(p.position.x, 1, 1e-5f);
  // Gravity changes the speed before the move: 3 - 2 = 1, so y goes from 2 to 3. Exact motion
  // would end at 4.
  EXPECT_NEAR(p.position.y, 2 + 3 - 2, 1e-4f) << "up at 3 units/s, slowed by gravity (explicit steps)";
  const Color c = ps->ColorOf(p);
  EXPECT_NEAR(c.r, 0.5f, 1e-5f);
  EXPECT_NEAR(c.a, 0.5f, 1e-5f);
  EXPECT_NEAR(ps->SizeOf(p), 2, 1e-5f);
  // Turned emitters shoot along their own up direction.
  ps->GetTransform().SetEulerAngles({0, 0, 90});
  ps->Clear();
  ps->gravity = {0, 0};
  ps->Emit(1);
  ps->Simulate(1);
  // A quarter turn points the emitter's up direction at negative x, so 3 units of flight end at 1
  // - 3 = -2.
  EXPECT_NEAR(ps->Particles().at(0).position.x, 1 - 3, 1e-4f);
}

TEST_F(Particles, AStoppedClockFreezesThemAndDisablingClearsThem) {
  ParticleSystem* ps = Make(10, 1);
  Frames(3);
  const int count = ps->ParticleCount();
  const float age = ps->Particles().front().age;
  engine.SetTimeScale(0);
  Frames(10);
  EXPECT_EQ(ps->ParticleCount(), count);
  // Compared without a tolerance: a frame of zero length must not change the age at all.
  EXPECT_EQ(ps->Particles().front().age, age);
  engine.SetTimeScale(1);
  // No frame runs between this and the checks, so disabling has to take effect at once.
  ps->Owner().SetActive(false);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
  ps->Owner().SetActive(true);
  EXPECT_TRUE(ps->IsEmitting()) << "plays again when shown again";
  // The flag also decides whether a system starts again when its object is reactivated.
  ps->playOnCreate = false;
  ps->Owner().SetActive(false);
  ps->Owner().SetActive(true);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(Particles, ATemplateKeepsItsSettingsAndEachClonePlaysAfresh) {
  TempContentRoot content;
  content.Write("Effects/Stars.json", R"({"object": {"name": "Stars", "components": [{"type": "ParticleSystem",
      "looping": false, "duration": 0.5, "emissionRate": 0, "bursts": [{"time": 0, "count": 12}],
      "startLifetime": 0.8, "startColor": "#ffd23f", "gravity": [0, -9.8], "sortingLayerName": "Forward2",
      "emitterSize": [2, 1], "seed": 7}]}})");
  SceneObject* stars = Resources::Load<SceneObject>("Effects/Stars");
  ASSERT_NE(stars, nullptr);
  ParticleSystem* original = stars->GetComponent<ParticleSystem>();
  ASSERT_NE(original, nullptr);
  EXPECT_FALSE(original->IsPlaying()) << "a template never plays";
  ParticleSystem* a = Instantiate(*original);
  ParticleSystem* b = Instantiate(*original);
  EXPECT_EQ(a->bursts.size(), 1u);
  EXPECT_EQ(a->SortingLayerName(), "Forward2");
  EXPECT_EQ(a->gravity, (Vector2{0, -9.8f}));
  Frames(1, 0.02);
  EXPECT_EQ(a->ParticleCount(), 12);
  EXPECT_EQ(b->ParticleCount(), 12);
  for (const auto& p : a->Particles()) {
    EXPECT_LE(std::fabs(p.position.x), 1.0f) << "born inside the emitter box";
    EXPECT_LE(std::fabs(p.position.y), 0.5f + 1e-3f);
  }
  // 61 frames of 0.02 s make 1.22 s, longer than both the 0.5 s cycle and the 0.8 s life of the
  // burst.
  Frames(60, 0.02);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_EQ(original->ParticleCount(), 0);
}

// Smoke or snow marked "ambient" is background motion, which the frame loop may show at a lower
// rate; an effect not marked (a stage's splash) keeps the full rate while it plays.
TEST_F(Particles, AnEffectMarkedAmbientMovesAmbientlyWithWhatItCarries) {
  TempContentRoot content;
  content.Write("Effects/Smoke.json", R"({"object": {"name": "Chimney", "components": [{"type": "ParticleSystem",
      "ambient": true}], "children": [{"name": "Spark", "components": [{"type": "ParticleSystem"}]}]}})");
  content.Write("Effects/Splash.json", R"({"object": {"name": "Splash", "components": [{"type": "ParticleSystem"}]}})");
  SceneObject* smoke = Instantiate(*Resources::Load<SceneObject>("Effects/Smoke"));
  SceneObject* splash = Instantiate(*Resources::Load<SceneObject>("Effects/Splash"));
  ASSERT_NE(smoke, nullptr);
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(smoke->GetComponent<ParticleSystem>()->ambient);
  EXPECT_TRUE(InAmbientMotion(*smoke));
  EXPECT_TRUE(InAmbientMotion(smoke->GetTransform().GetChild(0)->Owner()));
  EXPECT_FALSE(InAmbientMotion(*splash));
}

class ParticleDrawing : public SceneRenderTest {};

TEST_P(ParticleDrawing, EachParticleIsAQuadInTheSystemsSortingLayer) {
  ScreenSizeGuard screen;
  Screen::SetSize(64, 64);
  Camera* camera = CameraAt({0, 0}, 4);
  camera->SetBackgroundColor(Color(0, 0, 0, 1));
  SceneObject* o = SceneObject::Create("Effect");
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->emissionRate = 0;
  // Without speed the particles stay centred, which the pixel checks rely on.
  ps->startSpeed = 0;
  ps->startSize = 4;  // covers the whole view
  ps->startColor = ps->endColor = Color(1, 0, 0, 1);
  ps->SetSortingLayerName("Forward1");
  SpriteRenderer* behind = SpriteAt("Behind", {0, 255, 0, 255}, {0, 0, 0}, 4);
  behind->SetSortingLayerName("Middle");
  // A high order inside a lower layer must not lift the sprite over the particles: the layer
  // decides first.
  behind->SetSortingOrder(50);
  ps->Emit(3);
  TheEngine().RunFrame(0.01);
  // Three particles and the sprite. The sprite takes one draw call and the particles share the
  // other.
  EXPECT_EQ(System().LastFrame().quads, 4u);
  EXPECT_EQ(System().LastFrame().drawCalls, 2u) << "the particles batch together";
  if (!IsGl()) return;
  Image frame = Renderer().ReadPixels({0, 0, 64, 64});
  // The dot texture is opaque in the middle: the particle is in front of the sprite there.
  EXPECT_TRUE(PixelNear(frame, 32, 32, {255, 0, 0, 255}, 4));
  EXPECT_TRUE(PixelNear(frame, 1, 1, {0, 255, 0, 255}, 4)) << "the soft dot leaves its corners clear";
}

INSTANTIATE_TEST_SUITE_P(Backends, ParticleDrawing, PLUMWICK_ALL_BACKENDS);

}  // namespace
}  // namespace engine::test
