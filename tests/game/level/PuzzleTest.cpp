// The puzzle board: freezing the level into one picture, dealing the pack into random slots with
// each piece's window into that picture, choosing the pack, passing pieces up the panel after a
// landing, and finishing into the living picture.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <regex>
#include <set>

#include "engine/core/Find.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QuadMesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/game/level/PuzzleFixture.h"

namespace puzzle_test {
namespace {

using engine::Vector2;
using engine::Vector3;

class PuzzleTest : public PuzzleFixture {
 protected:
  // The material the piece is drawn with at the moment. The slot must hold a piece, since
  // GetDragged is followed without a check.
  const engine::Material* PieceMaterial(DragPuzzleItem* slot) {
    return slot->GetDragged()->Owner().GetComponent<engine::QuadMesh>()->DrawingMaterial();
  }
  engine::Transform* Level() { return root->Level(); }
  // Drops the piece exactly on its target, at distance 0 and so inside the 0.25 snap distance, and
  // lets the flight of about 0.2 s end. Afterwards the slot may already hold the next piece, so
  // keep any pointer to the placed one from before the call.
  void Place(DragPuzzleItem* slot) {
    DragAndDrop(slot, {0, 0, 0}, slot->DragTarget());
    Wait(0.24f);  // the flight into place
  }
};

TEST_F(PuzzleTest, InitFreezesTheLevelIntoOneScreenPictureAndHidesIt) {
  Open(1);
  engine::RenderTexture* picture = board->FrozenImage();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 1280);
  EXPECT_EQ(picture->Height(), 720);
  ASSERT_NE(Level(), nullptr);
  EXPECT_FALSE(Level()->Owner().ActiveSelf());
  auto* background = engine::SceneObject::Find("SpaceRoot/PuzzleCamera/Background")->GetComponent<engine::QuadMesh>();
  EXPECT_EQ(background->DrawingMaterial()->MainTexture().Get(), picture);
  // The view is 720 pixels high at 100 pixels per world unit, which gives 7.2 units.
  EXPECT_NEAR(background->GetTransform().LocalScale().y, 7.2f, 1e-4f) << "the screen's proportions";
  EXPECT_EQ(Count("Loading from blueprint puzzle - Puzzles/1"), 1);
  // The pieces share this one texture; they differ only in their offset and scale into it.
  for (int id = 0; id < 3; ++id) EXPECT_EQ(PieceMaterial(Slot(id))->GetTexture("_MainTex").Get(), picture);
}

TEST_F(PuzzleTest, EachPieceShowsThePartOfThePictureAtItsPlace) {
  Open(1);
  struct Case {
    Vector3 target;
    Vector2 offset, scale;
  };
  // The view covers 12.8 x 7.2 units, from -6.4 to 6.4 and from -3.6 to 3.6. Offsets run from its
  // left edge and from its top, as fractions of that size. The tall piece at (3, -1) is 1 x 2, so
  // its left edge at 2.5 is 8.9 from the left and its top edge at 0 is 3.6 from the top.
  const Case cases[] = {
      {kTopLeft, {0, 0}, {1 / 12.8f, 1 / 7.2f}},                    // touches the top of the view
      {kWide, {6.4f / 12.8f, 3.1f / 7.2f}, {2 / 12.8f, 1 / 7.2f}},
      {kTall, {8.9f / 12.8f, 3.6f / 7.2f}, {1 / 12.8f, 2 / 7.2f}},
  };
  for (const Case& c : cases) {
    DragPuzzleItem* slot = SlotFor(c.target);
    ASSERT_NE(slot, nullptr);
    const engine::Material* m = PieceMaterial(slot);
    EXPECT_NEAR(m->GetTextureOffset("_MainTex").x, c.offset.x, 1e-5f) << c.target.x;
    EXPECT_NEAR(m->GetTextureOffset("_MainTex").y, c.offset.y, 1e-5f) << c.target.x;
    EXPECT_NEAR(m->GetTextureScale("_MainTex").x, c.scale.x, 1e-5f) << c.target.x;
    EXPECT_NEAR(m->GetTextureScale("_MainTex").y, c.scale.y, 1e-5f) << c.target.x;
    EXPECT_NE(m->GetTexture("_MaskTex").Get(), nullptr);
  }
}

TEST_F(PuzzleTest, ThePackFillsTheFirstSlotsInRandomOrderAndTheRestStayInactive) {
  std::set<std::string> orders;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    // Seeded before Open, because the deal happens while the board opens.
    engine::Random::InitState(seed);
    Open(1);
    EXPECT_EQ(board->ItemToPlace(), 3);
    ASSERT_EQ(board->ActivePuzzleButtons().size(), 3u);
    std::string order;
    for (int id = 0; id < 3; ++id) {
      EXPECT_TRUE(Slot(id)->Owner().ActiveSelf());
      ASSERT_NE(Slot(id)->GetDragged(), nullptr);
      // Cutting x to a whole number is enough to tell the three shapes apart: -5.9, 1 and 3 become
      // -5, 1 and 3, so a deal reads like "1-53".
      order += std::to_string(static_cast<int>(Slot(id)->DragTarget().x));
    }
    orders.insert(order);
    EXPECT_FALSE(Slot(3)->Owner().ActiveSelf()) << "unused";
    EXPECT_EQ(Slot(3)->GetDragged(), nullptr);
    // Placing pieces never wakes it.
    Place(SlotFor(kWide));
    // Lets the pieces that moved up reach their new slots before the unused slot is checked again.
    Wait(0.6f);
    EXPECT_FALSE(Slot(3)->Owner().ActiveSelf());
  }
  // Three pieces have six possible orders; twelve seeds must produce at least three of them.
  EXPECT_GT(orders.size(), 2u) << "the deal is shuffled";
}

TEST_F(PuzzleTest, ALandingPassesTheLowerPiecesUpOneSlot) {
  // The landed slot's Id: the first, a middle and the last slot holding a piece.
  for (int landed : {0, 1, 2}) {
    Open(1);
    engine::Transform* before[3] = {Slot(0)->GetDragged(), Slot(1)->GetDragged(), Slot(2)->GetDragged()};
    Vector3 place = Slot(landed)->DragTarget();
    Place(Slot(landed));
    Frames(1);
    EXPECT_EQ(board->ItemToPlace(), 2) << landed;
    int next = 0;
    for (int id = 0; id < 3; ++id)
      if (id != landed) {
        EXPECT_EQ(Slot(next)->GetDragged(), before[id]) << "landed " << landed << ": piece of slot " << id;
        EXPECT_EQ(Slot(next)->State(), next < landed ? State::Stay : State::Back) << landed;
        ++next;
      }
    EXPECT_EQ(Slot(2)->GetDragged(), nullptr) << "the last slot is left without a piece";
    Wait(0.54f);
    for (int id = 0; id < 2; ++id) {
      EXPECT_EQ(Slot(id)->State(), State::Stay);
      EXPECT_NEAR(Slot(id)->GetDragged()->Position().y, Slot(id)->GetButtonPosition().y, 1e-4f);
    }
    EXPECT_NEAR(before[landed]->Position().x, place.x, 1e-4f) << "the placed piece stays";
    EXPECT_NEAR(before[landed]->Position().y, place.y, 1e-4f) << "the placed piece stays";
    // The emptied slot rests with its normal touch area and cannot start a drag.
    EXPECT_EQ(Slot(2)->State(), State::Stay) << landed;
    EXPECT_EQ(Slot(2)->GetTransform().LocalScale().x, 1) << landed;
    Slot(2)->OnBeginDrag(At({0, 0, 0}));
    EXPECT_EQ(Slot(2)->State(), State::Stay);
  }
}

TEST_F(PuzzleTest, TheLastPieceFinishesThePuzzleIntoTheLivingPicture) {
  Open(2);  // a pack of one shape
  ASSERT_EQ(board->ItemToPlace(), 1);
  EXPECT_FALSE(Slot(1)->Owner().ActiveSelf());
  DragPuzzleItem* slot = Slot(0);
  engine::Transform* piece = slot->GetDragged();
  Place(slot);
  EXPECT_EQ(board->ItemToPlace(), 0);
  EXPECT_EQ(slot->State(), State::Stay);
  EXPECT_EQ(slot->GetDragged(), nullptr) << "the slot lets go of the placed piece";
  EXPECT_NEAR(piece->Position().x, 0, 1e-4f) << "which stays in its place";
  EXPECT_NE(engine::SceneObject::Find("PieceOnPlace"), nullptr) << "the landing sparkles";
  Wait(1.4f);
  EXPECT_NE(board->FrozenImage(), nullptr) << "the finish waits 1.5 s";
  EXPECT_FALSE(Level()->Owner().ActiveSelf());
  Wait(0.2f);
  EXPECT_EQ(board->FrozenImage(), nullptr) << "the picture went back to the pool";
  EXPECT_TRUE(Level()->Owner().ActiveSelf());
  EXPECT_FALSE(root->PuzzleCamera()->Owner().ActiveSelf());
}

TEST_F(PuzzleTest, ARandomPackComesFromTheWholeSetOfItsKind) {
  Open(2);
  plumwick::SaveData& save = plumwick::Game::UserPref()->Data();
  for (bool small : {false, true}) {
    save.smallPuzzle = small;
    // Index 0 asks for a random pack, for either kind.
    save.puzzleIndex = 0;
    save.smallPuzzleIndex = 0;
    std::set<int> seen;
    std::regex line(std::string("Loading from blueprint puzzle - ") + (small ? "SmallPuzzles/" : "Puzzles/") + "(-?\\d+)");
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      engine::Random::InitState(seed);
      // Cleared for each draw, so that the first message left is the one naming the pack just
      // chosen.
      log.clear();
      engine::Transform* pack = board->GetPuzzlePack();
      // Each call hands over a new pack that no board takes up here, so it is removed at once
      // instead of piling up over 400 draws.
      if (pack) engine::DestroyImmediate(&pack->Owner());
      std::smatch m;
      ASSERT_FALSE(log.empty());
      ASSERT_TRUE(std::regex_search(log.front(), m, line)) << log.front();
      seen.insert(std::stoi(m[1]));
    }
    // The set is sorted, so its first and last elements are the lowest and highest numbers drawn.
    // The pattern also accepts a minus sign, so a negative number would fail here and not go
    // unrecognised.
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), small ? 10 : 23);
  }
}

TEST_F(PuzzleTest, AMissingPackIsLoggedAndTheChildStillGetsAPuzzleOrThePicture) {
  plumwick::SaveData& save = plumwick::Game::UserPref()->Data();
  save.smallPuzzle = true;
  save.smallPuzzleIndex = 99;  // no such pack
  Open(0);
  EXPECT_EQ(Count("Loading from blueprint puzzle - SmallPuzzles/99"), 1);
  EXPECT_GE(Count("Can't load resource"), 1);
  EXPECT_EQ(Count("Puzzle pack \"SmallPuzzles/99\" of level 0 is missing"), 1);
  bool dealt = board->ItemToPlace() > 0 && Slot(0)->GetDragged() != nullptr;
  bool skipped = !root->PuzzleCamera()->Owner().ActiveSelf() && Level()->Owner().ActiveSelf();
  EXPECT_TRUE(dealt != skipped) << "either another small pack is dealt or the level goes on without a puzzle";
}

TEST_F(PuzzleTest, EveryPackOfTheGameDealsAllItsPiecesInsideThePicture) {
  // Without this the test packs would stand in for the game's "Puzzles/1" and "Puzzles/2".
  UseTheGamePacks();
  plumwick::SaveData& save = plumwick::Game::UserPref()->Data();
  for (bool small : {false, true}) {
    int count = small ? 10 : 23;
    for (int n = 1; n <= count; ++n) {
      std::string name = std::string(small ? "SmallPuzzles/" : "Puzzles/") + std::to_string(n);
      save.smallPuzzle = small;
      // Open sets only the index of the normal packs, so the small one is set here, before the
      // board reads it.
      save.smallPuzzleIndex = n;
      log.clear();
      Open(n);
      EXPECT_EQ(Count("Can't load resource"), 0) << name;
      int pieces = board->ItemToPlace();
      EXPECT_GE(pieces, small ? 2 : 4) << name;
      EXPECT_LE(pieces, small ? 6 : 12) << name;
      for (int id = 0; id < 12; ++id) {
        DragPuzzleItem* slot = Slot(id);
        // The pieces fill the slots from 0 without gaps. A wrong slot ends the test before its
        // missing piece is used below.
        ASSERT_EQ(slot->Owner().ActiveSelf(), id < pieces) << name << " slot " << id;
        if (id >= pieces) continue;
        // The piece's place lies on the picture area (10.23 x 7.03 around (0.96, 0)), and its
        // window into the frozen picture lies on the view but for the mask's transparent margin.
        Vector3 t = slot->DragTarget();
        // Half of 10.23 and half of 7.03, rounded up slightly.
        EXPECT_LT(std::abs(t.x - 0.96f), 5.12f) << name << " slot " << id;
        EXPECT_LT(std::abs(t.y), 3.52f) << name << " slot " << id;
        const engine::Material* m = PieceMaterial(slot);
        Vector2 offset = m->GetTextureOffset("_MainTex"), scale = m->GetTextureScale("_MainTex");
        // The margin is a tenth of the piece's own window, so a piece may reach past each edge of
        // the picture by at most that much.
        EXPECT_GT(offset.x, -0.1f * scale.x) << name;
        EXPECT_GT(offset.y, -0.1f * scale.y) << name;
        EXPECT_LT(offset.x + scale.x, 1 + 0.1f * scale.x) << name;
        EXPECT_LT(offset.y + scale.y, 1 + 0.1f * scale.y) << name;
      }
    }
  }
}

// A hidden window's GL context and its device, for the one test that looks at pixels; they
// outlive every engine.
engine::GpuDevice* GlDevice() {
  // Statics are destroyed in reverse order, so the device goes before the window whose context it
  // uses. A failed attempt leaves its message in `error`, which keeps later calls from trying
  // again; they return null.
  static std::unique_ptr<engine::Window> window;
  static std::unique_ptr<engine::GpuDevice> device;
  static std::string error;
  if (!device && error.empty()) error = engine::test::OpenBackend(engine::test::Backend::Core, window, device);
  return device.get();
}

TEST_F(PuzzleTest, PlacedPiecesShowExactlyThePictureTheyWereCutFrom) {
  engine::GpuDevice* device = GlDevice();
  if (!device) {
    if (engine::test::GlMayBeMissing()) GTEST_SKIP() << "no GL (PLUMWICK_NO_GL=1)";
    FAIL() << "cannot create a GL context";
  }
  engine::RenderSystem& system = engine::RenderSystem::Install(*device);
  Open(1);  // the level is a patchwork of 20-pixel squares of random colours
  engine::Image picture = system.Quads().ReadPixels(*board->FrozenImage());
  std::vector<engine::Transform*> pieces;
  for (Vector3 target : {kTopLeft, kWide, kTall}) {
    pieces.push_back(SlotFor(target)->GetDragged());
    Place(SlotFor(target));
    Wait(0.6f);
  }
  ASSERT_EQ(board->ItemToPlace(), 0);

  // The pieces alone, as the puzzle camera sees them: without the background and without the
  // landing sparkles, which would be drawn over the compared pixels.
  engine::SceneObject::Find("SpaceRoot/PuzzleCamera/Background")->SetActive(false);
  for (engine::ParticleSystem* sparkles : engine::FindObjectsOfType<engine::ParticleSystem>()) sparkles->SetEnabled(false);
  engine::RenderTexture target(1280, 720);
  engine::Camera* camera = root->PuzzleCamera();
  camera->SetTargetTexture(&target);
  camera->Render();
  camera->SetTargetTexture(nullptr);
  engine::Image drawn = system.Quads().ReadPixels(target);

  int compared = 0;
  for (engine::Transform* piece : pieces) {
    Vector3 c = piece->Position(), s = piece->LossyScale();
    // Inside the outline: the mask of the test shapes is opaque but for a 2-pixel margin.
    for (float fx = 0.1f; fx < 0.95f; fx += 0.2f)
      for (float fy = 0.1f; fy < 0.95f; fy += 0.2f) {
        int x = static_cast<int>(640 + (c.x + (fx - 0.5f) * s.x) * 100);
        int y = static_cast<int>(360 + (c.y + (fy - 0.5f) * s.y) * 100);
        ASSERT_TRUE(engine::test::PixelNear(drawn, x, y, picture.At(x, y))) << "piece at " << c.x << ", " << c.y;
        ++compared;
      }
    // Just outside the outline nothing is drawn.
    int x = static_cast<int>(640 + (c.x - 0.5f * s.x) * 100) - 3;
    int y = static_cast<int>(360 + c.y * 100);
    if (x >= 0) {
      EXPECT_EQ(drawn.At(x, y).a, 0) << "left of the piece at " << c.x;
    }
  }
  EXPECT_EQ(compared, 75);
}

TEST_F(PuzzleTest, ADamagedPackIsSkippedLikeOneThatCannotBeLoaded) {
  // 3: a piece picture that is no PNG; 4: a wrong type in the pack; 5: a piece sprite that is gone.
  for (int pack : {3, 4, 5}) {
    SCOPED_TRACE(pack);
    log.clear();
    Open(pack);
    bool dealt = board->ItemToPlace() > 0 && Slot(0)->GetDragged() != nullptr;
    bool skipped = !root->PuzzleCamera()->Owner().ActiveSelf() && Level()->Owner().ActiveSelf();
    EXPECT_TRUE(dealt != skipped) << "either another pack is dealt or the level goes on without a puzzle";
    EXPECT_GE(Count("Puzzles/" + std::to_string(pack)), 2) << "the damaged pack is named";
  }
}

}  // namespace
}  // namespace puzzle_test
