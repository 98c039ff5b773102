#include "game/tween/Tween.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "TweenTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

using namespace tweentest;
using engine::Vector3;
using Floats = std::vector<float>;

namespace {

// As a start value, this makes the tween read the property's current value through its get
// callback.
constexpr float NOT_SET = TweenParam::NOT_SET;

class TweenCore : public ::testing::Test {
 protected:
  Tween tween;
  Probe probe;
  void Add(const std::vector<TweenParam>& params, bool loop = false, float progress = 0, Probe* key = nullptr) {
    Probe& p = key ? *key : probe;
    tween.addTween(&p, params, loop, Bindings(p), progress);
  }
  const Tween::TweenData* Data(Probe& key) { return tween.tweensData.Find(&key); }
};

TEST_F(TweenCore, NewTweenWritesItsTimeZeroStateAtOnce) {
  probe[TweenType::X] = 7;
  // X has no start of its own and takes the 7 set above. Y has no length, so its start value 1 is
  // skipped and only 4 is written.
  Add({Segment(TweenType::X, 0, 0.5f, NOT_SET, 3), Segment(TweenType::Y, 0, 0, 1, 4),
       Segment(TweenType::Z, 1, 2, 5, 6)});
  EXPECT_EQ(probe.Written(TweenType::X), Floats{7}) << "a segment from 0 starts at the current value";
  EXPECT_EQ(probe.Written(TweenType::Y), Floats{4}) << "a zero-length segment at 0 writes its end";
  EXPECT_EQ(probe.Written(TweenType::Z), Floats{}) << "a later segment writes nothing yet";
  // The largest endTime in the list, here Z's, sets the length of the whole tween.
  EXPECT_EQ(Data(probe)->maxTime, 2.0f);
  EXPECT_FALSE(Data(probe)->loop);
}

TEST_F(TweenCore, LateSegmentWritesNothingBeforeItsStart) {
  Add({Segment(TweenType::X, 1, 2, 10, 20)});
  // The two steps reach 0.75, still short of the start at 1. The steps are binary fractions, so
  // the sums are exact and the values can be compared with EXPECT_EQ.
  tween.update(0.5f);
  tween.update(0.25f);
  EXPECT_TRUE(probe.writes.empty());
  tween.update(0.25f);
  EXPECT_EQ(probe.Written(TweenType::X), Floats{10});
  tween.update(0.5f);
  EXPECT_EQ(probe.Written(TweenType::X), (Floats{10, 15}));
}

TEST_F(TweenCore, UnsetStartIsReadOnceWhenTheTweenIsAdded) {
  probe[TweenType::X] = 2;
  Add({Segment(TweenType::X, 1, 2, NOT_SET, 4)});
  EXPECT_EQ(probe.reads, 1);
  probe[TweenType::X] = 100;  // moved by someone else before the segment starts
  // Halfway from 1 to 2 the value is 2 + (4 - 2) * 0.5 = 3. Reading the start again here would
  // give 52, halfway from 100 to 4.
  tween.update(1.5f);
  EXPECT_EQ(probe[TweenType::X], 3.0f);
  EXPECT_EQ(probe.reads, 1);
}

// Both ends of a LOCAL segment are offsets from the value at add time: X runs from 10 + 1 to 10 +
// 3, and Y from 10 to 10 + 2.
TEST_F(TweenCore, LocalOffsetsAreAddedToTheValueAtAddTime) {
  probe[TweenType::X] = 10;
  probe[TweenType::Y] = 10;
  Add({Segment(TweenType::X, 0, 1, 1, 3, OffsetType::LOCAL), Segment(TweenType::Y, 0, 1, NOT_SET, 2, OffsetType::LOCAL)});
  EXPECT_EQ(probe.Written(TweenType::X), Floats{11});
  EXPECT_EQ(probe.Written(TweenType::Y), Floats{10}) << "an unset LOCAL start is the current value";
  tween.update(1);
  EXPECT_EQ(probe[TweenType::X], 13.0f);
  EXPECT_EQ(probe[TweenType::Y], 12.0f);
}

TEST_F(TweenCore, FinishedTweenStaysUntilTimePassesItsMaximum) {
  Add({Segment(TweenType::X, 0, 1, 0, 8)});
  tween.update(0.5f);
  tween.update(0.5f);
  ASSERT_NE(Data(probe), nullptr) << "curTime == maxTime is not yet past it";
  EXPECT_EQ(probe[TweenType::X], 8.0f);
  probe.writes.clear();
  // Time 1.5 is past the maximum of 1, so this step removes the tween.
  tween.update(0.5f);
  EXPECT_EQ(Data(probe), nullptr);
  EXPECT_TRUE(probe.writes.empty()) << "the segment had finished; nothing more to write";

  Add({Segment(TweenType::X, 0, 1, 0, 8), Segment(TweenType::Y, 0, 2, 0, 8)});
  // One step passes both ends, 1 and 2, so the end values have to be written before the entry
  // goes.
  tween.update(5);
  EXPECT_EQ(Data(probe), nullptr);
  EXPECT_EQ(probe[TweenType::X], 8.0f) << "the update that removes the tween wrote every end value";
  EXPECT_EQ(probe[TweenType::Y], 8.0f);
}

// The fourth step lands on maxTime 2 and still writes the end value. The fifth would pass it, so
// time goes back to 0 and the half second left over is dropped; the sixth step then gives curTime
// 0.5 and the value 1.
TEST_F(TweenCore, LoopRestartWritesNothingAndTheNextStepStartsOver) {
  Add({Segment(TweenType::X, 0, 2, 0, 4)}, true);
  std::vector<Floats> perUpdate;
  for (int i = 0; i < 6; ++i) {
    probe.writes.clear();
    tween.update(0.5f);
    perUpdate.push_back(probe.Written(TweenType::X));
  }
  EXPECT_EQ(perUpdate, (std::vector<Floats>{{1}, {2}, {3}, {4}, {}, {1}}));
  EXPECT_EQ(Data(probe)->curTime, 0.5f);
}

TEST_F(TweenCore, PlayOnceSegmentPlaysInTheFirstCycleOnly) {
  TweenParam intro = Segment(TweenType::X, 0, 1, 0, 10);
  intro.playOnce = true;
  // The second segment keeps its own start at 1, so later cycles have a silent first second where
  // the intro used to play.
  Add({intro, Segment(TweenType::X, 1, 2, 10, 20)}, true);
  tween.update(1.5f);  // finishes the intro and goes on with the next segment in the same update
  EXPECT_EQ(probe.Written(TweenType::X), (Floats{0, 10, 15}));
  tween.update(0.5f);
  tween.update(0.5f);  // restart
  // By the restart the play-once segment is out of the stored track, and only the segment from 1
  // to 2 is left.
  EXPECT_EQ(Data(probe)->paramHolder.Find(TweenType::X)->data.size(), 1u);
  probe.writes.clear();
  tween.update(0.5f);
  EXPECT_TRUE(probe.writes.empty()) << "second cycle: the intro is gone, the next segment starts at 1 s";
  // Time goes from 0.5 to 1.5, halfway through the remaining segment: 10 + 10 * 0.5 = 15.
  tween.update(1.0f);
  EXPECT_EQ(probe.Written(TweenType::X), Floats{15});
}

TEST_F(TweenCore, LongFrameWritesEveryPassedEndValueInOrder) {
  Add({Segment(TweenType::X, 0, 1, 0, 1), Segment(TweenType::X, 1, 2, 1, 5), Segment(TweenType::X, 2, 4, 5, 9)});
  probe.writes.clear();
  // Time 3 is beyond the ends at 1 and 2, which write 1 and 5, and halfway through the last
  // segment, which writes 5 + 4 * 0.5 = 7.
  tween.update(3);
  EXPECT_EQ(probe.Written(TweenType::X), (Floats{1, 5, 7}));
}

TEST_F(TweenCore, ProgressStepAdvancesTheOtherKeysToo) {
  Probe other;
  Add({Segment(TweenType::X, 0, 4, 0, 8)}, false, 0, &other);
  // Progress is a share of maxTime: 0.5 of 2 is a step of 1 second. The step moves the whole set,
  // so the other tween reaches 8 * 1 / 4 = 2.
  Add({Segment(TweenType::X, 0, 2, 0, 2)}, false, 0.5f);
  EXPECT_EQ(probe[TweenType::X], 1.0f) << "the new tween starts half-way";
  EXPECT_EQ(Data(probe)->curTime, 1.0f);
  EXPECT_EQ(Data(other)->curTime, 1.0f) << "advanced by half of the new tween's maxTime as well";
  EXPECT_EQ(other[TweenType::X], 2.0f);
}

TEST_F(TweenCore, EmptySegmentListEndsAtOnceUnlessItLoops) {
  Add({});
  EXPECT_EQ(Data(probe)->maxTime, 0.0f);
  // Time 0 equals the maximum of 0 and is not past it, so the entry survives a zero step.
  tween.update(0);
  EXPECT_NE(Data(probe), nullptr);
  tween.update(0.1f);
  EXPECT_EQ(Data(probe), nullptr);
  Add({}, true);
  // Each step passes the maximum of 0, but a looping tween restarts there instead of being
  // removed.
  for (int i = 0; i < 3; ++i) tween.update(0.1f);
  EXPECT_NE(Data(probe), nullptr);
  EXPECT_TRUE(probe.writes.empty());
}

TEST_F(TweenCore, ZeroStepRewritesTheCurrentState) {
  Add({Segment(TweenType::X, 0, 1, 0, 4)});
  tween.update(0.5f);
  // Puts in a foreign value to show that a zero step writes 2 again and does not skip unchanged
  // time.
  probe[TweenType::X] = -1;
  tween.update(0);
  EXPECT_EQ(probe[TweenType::X], 2.0f);
  EXPECT_EQ(Data(probe)->curTime, 0.5f);
}

TEST_F(TweenCore, LaterTrackOfTheSamePropertyWins) {
  Tween::CallbackTable table = Bindings(probe);
  // Both tracks now write to SCALE, so the value left at the end tells which setter ran last.
  // SCALE's track is stored first and writes 1, then XSCALE's writes 3.
  table[static_cast<size_t>(TweenType::XSCALE)].setCallback = table[static_cast<size_t>(TweenType::SCALE)].setCallback;
  tween.addTween(&probe, {Segment(TweenType::SCALE, 0, 1, 1, 1), Segment(TweenType::XSCALE, 0, 1, 3, 3)}, false,
                 table, 0);
  EXPECT_EQ(probe[TweenType::SCALE], 3.0f);
  ASSERT_EQ(Data(probe)->paramHolder.paramsList.size(), 2u);
  EXPECT_EQ(Data(probe)->paramHolder.paramsList[0].first, TweenType::SCALE);
}

TEST_F(TweenCore, ReplacingATweenWritesNothingFromTheOldOne) {
  Add({Segment(TweenType::X, 0, 1, 0, 4)});
  tween.update(0.5f);
  // The same key drops the old X track as a whole; tracks of the two tweens are not merged.
  Add({Segment(TweenType::Y, 0, 1, 0, 1)});
  probe.writes.clear();
  tween.update(0.5f);
  EXPECT_EQ(probe.Written(TweenType::X), Floats{});
  EXPECT_EQ(tween.tweensData.Count(), 1u);
}

TEST_F(TweenCore, PolylineOfAPathTween) {
  EXPECT_FALSE(tween.getPoints(&probe).has_value());
  // The two segments of each track give three points: the common start and the end of each
  // segment, with X and Y paired by position.
  Add({Segment(TweenType::X, 0, 1, 0, 3), Segment(TweenType::Y, 0, 1, 0, 0), Segment(TweenType::X, 1, 2, 3, 3),
       Segment(TweenType::Y, 1, 2, 0, 4)});
  auto points = tween.getPoints(&probe);
  ASSERT_TRUE(points.has_value());
  EXPECT_EQ(*points, (std::vector<engine::Vector2>{{0, 0}, {3, 0}, {3, 4}}));
  Add({Segment(TweenType::X, 0, 1, 0, 3)});
  EXPECT_FALSE(tween.getPoints(&probe).has_value()) << "no Y track";
}

// The refused tweens with a segment all last 1 second, so a maxTime of 2 afterwards shows that the
// check comes before the old tween is replaced.
TEST_F(TweenCore, FaultySegmentsAreRefusedAndChangeNothing) {
  Add({Segment(TweenType::X, 0, 2, 0, 4)});
  EXPECT_THROW(Add({Segment(TweenType::COUNT, 0, 1, 0, 1)}), std::invalid_argument);
  TweenParam noEasing = Segment(TweenType::X, 0, 1, 0, 1);
  noEasing.easing = nullptr;
  EXPECT_THROW(Add({noEasing}), std::invalid_argument);
  Tween::CallbackTable unbound;
  EXPECT_THROW(tween.addTween(&probe, {Segment(TweenType::X, 0, 1, 0, 1)}, false, unbound, 0), std::invalid_argument);
  // A null key is an error here even with no segments, whereas addObjectTween ignores one.
  EXPECT_THROW(tween.addTween(nullptr, {}, false, Bindings(probe), 0), std::invalid_argument);
  EXPECT_EQ(Data(probe)->maxTime, 2.0f) << "the key keeps its tween";
}

TEST_F(TweenCore, ClearAndFree) {
  Probe other;
  Add({Segment(TweenType::X, 0, 2, 0, 4)});
  Add({Segment(TweenType::X, 0, 2, 0, 4)}, false, 0, &other);
  tween.update(1);
  tween.clear();
  EXPECT_EQ(tween.tweensData.Count(), 0u);
  // Had the tween survived clear(), this step would have brought X to 4.
  tween.update(1);
  EXPECT_EQ(probe[TweenType::X], 2.0f) << "values stay as last written";
  tween.free();
  // After free() an update is a usage error and throws; after clear() it just finds nothing to do.
  EXPECT_THROW(tween.update(1), std::logic_error);
}

TEST_F(TweenCore, CallbacksMayChangeTheSetDuringTheWalk) {
  Probe late, cleared;
  Add({Segment(TweenType::X, 0, 1, 0, 1)}, false, 0, &cleared);
  Tween::CallbackTable table = Bindings(probe);
  int calls = 0;
  // Index 0 has to be X's, or the X segment added below would never reach this callback.
  table[0].setCallback = [&](float, const std::any&) {
    if (++calls != 2) return;  // the first call is the time-0 write
    // Adds a key (its own progress step must leave this running tween alone), replaces this
    // very tween and removes everything else, all from inside a running callback.
    tween.addTween(&late, {Segment(TweenType::X, 0, 1, 0, 1)}, false, Bindings(late), 0);
    tween.addTween(&probe, {Segment(TweenType::Y, 0, 1, 0, 1)}, false, Bindings(probe), 0);
    tween.clear();
    tween.addTween(&late, {Segment(TweenType::X, 0, 1, 0, 1)}, false, Bindings(late), 0);
  };
  tween.addTween(&probe, {Segment(TweenType::X, 0, 1, 0, 1)}, false, table, 0);
  // Runs the second call in the middle of the walk. clear() takes away the replacement tween as
  // well, so only the last added key, late, remains.
  tween.update(0.5f);
  EXPECT_EQ(tween.tweensData.Count(), 1u);
  EXPECT_TRUE(tween.tweensData.ContainsKey(&late));
  EXPECT_EQ(tween.tweensData.Find(&late)->curTime, 0.0f) << "a key added during the walk is not advanced by it";
  // Late was still at time 0, so 2 seconds take it past its maximum of 1.
  tween.update(2);
  EXPECT_EQ(tween.tweensData.Count(), 0u);
}

// ---- the standard bindings of a scene object ----

class ObjectTween : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so the engine is there before the object is
  // created and goes after the others.
  engine::Engine engine;
  Tween tween;
  engine::SceneObject* object = engine::SceneObject::Create("Moved");
  // Refers into the object, so it must not be used once a test has destroyed that object.
  engine::Transform& t = object->GetTransform();
};

TEST_F(ObjectTween, PositionTracksWriteWorldComponentsAndKeepTheOthers) {
  engine::SceneObject* parent = engine::SceneObject::Create("Parent");
  parent->GetTransform().SetLocalPosition({10, 0, 0});
  t.SetParent(&parent->GetTransform(), false);
  t.SetLocalPosition({1, 2, 3});
  // The unset X start is read in world space, 10 + 1 = 11, and half of the way to 21 is 16. Y has
  // no track and keeps its 2.
  tween.addObjectTween(object, {Segment(TweenType::X, 0, 1, NOT_SET, 21), Segment(TweenType::Z, 0, 1, 3, 5)}, false, 0);
  EXPECT_EQ(t.Position(), (Vector3{11, 2, 3}));
  tween.update(0.5f);
  EXPECT_EQ(t.Position(), (Vector3{16, 2, 4}));
}

TEST_F(ObjectTween, ScaleFromANonUniformScaleStartsAtItsXAndBecomesUniform) {
  t.SetLocalScale({2, 3, 4});
  tween.addObjectTween(object, {Segment(TweenType::SCALE, 0, 1, NOT_SET, 4)}, false, 0);
  EXPECT_EQ(t.LocalScale(), (Vector3{2, 2, 2}));
  tween.update(0.5f);
  EXPECT_EQ(t.LocalScale(), (Vector3{3, 3, 3}));
  // Progress 1 steps through the full second at once. The same object is the key, so the SCALE
  // tween is replaced first; had it stayed, this step would have taken x and z on to 4.
  tween.addObjectTween(object, {Segment(TweenType::YSCALE, 0, 1, NOT_SET, 5)}, false, 1);
  EXPECT_EQ(t.LocalScale(), (Vector3{3, 5, 3}));
}

TEST_F(ObjectTween, AnglesAreWorldEulerAngles) {
  engine::SceneObject* parent = engine::SceneObject::Create("Parent");
  parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
  t.SetParent(&parent->GetTransform(), false);
  tween.addObjectTween(object, {Segment(TweenType::ZEULER, 0, 1, NOT_SET, 180)}, false, 0);
  EXPECT_NEAR(t.EulerAngles().z, 90.0f, 1e-4f) << "starts at the world angle";
  // A world angle of 180 under a parent turned by 90 leaves a local angle of 90.
  tween.update(1);
  EXPECT_NEAR(t.EulerAngles().z, 180.0f, 1e-4f);
  EXPECT_NEAR(t.LocalEulerAngles().z, 90.0f, 1e-4f);
}

TEST_F(ObjectTween, ReplacementStartsWhereTheOldTweenLeftTheObject) {
  tween.addObjectTween(object, {Segment(TweenType::X, 0, 1, 0, 1)}, false, 0);
  tween.update(0.5f);
  // The new start is the 0.5 left by the old tween, so half a second later x is 0.5 + 4.5 * 0.5 =
  // 2.75.
  tween.addObjectTween(object, {Segment(TweenType::X, 0, 1, NOT_SET, 5)}, false, 0);
  EXPECT_EQ(t.Position().x, 0.5f);
  tween.update(0.5f);
  EXPECT_EQ(t.Position().x, 2.75f);
}

TEST_F(ObjectTween, EmptyKeysAreIgnoredAndDestroyedObjectsDropTheirTweens) {
  tween.addObjectTween(nullptr, {Segment(TweenType::X, 0, 1, 0, 1)}, false, 0);
  engine::Ref<engine::SceneObject> gone = engine::SceneObject::Create("Gone");
  engine::DestroyImmediate(gone.Get());
  tween.addObjectTween(gone, {Segment(TweenType::X, 0, 1, 0, 1)}, false, 0);
  EXPECT_EQ(tween.tweensData.Count(), 0u);

  // A looping tween never ends by time, so the empty table after the update can only come from the
  // destroyed target.
  tween.addObjectTween(object, {Segment(TweenType::X, 0, 1, 0, 1)}, true, 0);
  engine::DestroyImmediate(object);
  tween.update(0.5f);  // would write through a destroyed transform
  EXPECT_EQ(tween.tweensData.Count(), 0u);
}

}  // namespace
