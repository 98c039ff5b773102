// The in-game interface on every screen shape a child meets: phones and tablets held either way,
// and a turn in the middle of a level. Every control and every slot of the side panel lies fully
// on the screen and apart from the others; every piece resting in the panel lies inside its slot
// (so the tray's rim never cuts it); a tall window keeps the pieces at least 60 px.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/AppStates.h"
#include "game/frame/Game.h"
#include "game/frame/GameManager.h"
#include "game/frame/PreloaderController.h"
#include "game/frame/SaveData.h"
#include "game/frame/StateManager.h"
#include "game/frame/UserPref.h"
#include "game/level/DragPuzzleItem.h"
#include "game/level/IngameUI.h"
#include "game/level/Puzzle.h"
#include "game/level/SpaceRoot.h"
#include "tests/game/frame/GameFixture.h"

using namespace plumwick;

namespace {

struct Box {
  std::string name;
  float left, bottom, right, top;
  float Width() const { return right - left; }
  float Height() const { return top - bottom; }
};

struct Shape {
  int width, height;
};

std::ostream& operator<<(std::ostream& out, const Shape& s) { return out << s.width << "x" << s.height; }

class IngameLayoutTest : public GameFixture {
 protected:
  IngameLayoutTest() {
    engine::Screen::SetSize(1280, 720);
    engine.Scenes().LoadSceneNow("Initializing");
    for (int i = 0; i < 100 && ActiveScene() != "Logo"; ++i) Frames(1);
  }
  ~IngameLayoutTest() override {
    engine.Shutdown();
    engine::Screen::SetSize(1280, 720);
  }

  // Level 4 deals the normal packs; pack 6 has twelve pieces, one for every slot.
  void Enter(Shape shape) {
    engine::Screen::SetSize(shape.width, shape.height);
    SaveData& save = Game::UserPref()->Data();
    save.skipPuzzle = false;
    save.puzzleIndex = 6;
    Game::States()->SetActiveState(std::make_shared<GameState>(4));
    for (int i = 0; i < 600 && !(Root() && Root()->Puzzle()->ItemToPlace() > 0 && !Game::Manager()->IsSceneLoading() &&
                                 !Game::Manager()->Preloader()->ActivePreloader());
         ++i)
      Frames(1);
    ASSERT_EQ(Root()->Puzzle()->ItemToPlace(), 12);
    Frames(40);  // the pieces settle over their slots
  }
  static SpaceRoot* Root() { return Game::SpaceRoot(); }

  static Box BoxOf(const std::string& path) {
    engine::SceneObject* o = engine::SceneObject::Find(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return {path, 0, 0, 0, 0};
    auto c = engine::RectTransform::Of(*o)->GetWorldCorners();
    return {path, c[0].x, c[0].y, c[2].x, c[2].y};
  }
  static std::vector<Box> Slots() {
    std::vector<Box> out;
    for (DragPuzzleItem* slot : Root()->IngameMenu()->PuzzleItems()->Owner().GetComponentsInChildren<DragPuzzleItem>(false)) {
      auto c = engine::RectTransform::Of(slot->Owner())->GetWorldCorners();
      out.push_back({slot->Owner().Name(), c[0].x, c[0].y, c[2].x, c[2].y});
    }
    return out;
  }
  // The screen box of the piece resting in a slot.
  static Box PieceOf(DragPuzzleItem* slot) {
    engine::Transform* piece = slot->GetDragged();
    engine::Vector3 p = piece->Position(), s = piece->LossyScale();
    engine::Camera* camera = Root()->Camera();
    engine::Vector3 a = camera->WorldToScreenPoint({p.x - s.x / 2, p.y - s.y / 2, 0});
    engine::Vector3 b = camera->WorldToScreenPoint({p.x + s.x / 2, p.y + s.y / 2, 0});
    return {"piece of " + slot->Owner().Name(), a.x, a.y, b.x, b.y};
  }

  static void ExpectOnScreenAndApart(const std::vector<Box>& boxes, Shape shape, const std::string& what) {
    const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height), e = 0.5f;
    for (const Box& b : boxes) {
      EXPECT_GE(b.left, -e) << shape << " " << what << ": " << b.name << " sticks out on the left";
      EXPECT_GE(b.bottom, -e) << shape << " " << what << ": " << b.name << " sticks out at the bottom";
      EXPECT_LE(b.right, w + e) << shape << " " << what << ": " << b.name << " sticks out on the right";
      EXPECT_LE(b.top, h + e) << shape << " " << what << ": " << b.name << " sticks out at the top";
      EXPECT_GT(b.Width(), 0) << b.name;
    }
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const Box &a = boxes[i], &b = boxes[j];
        const bool apart = a.right <= b.left + e || b.right <= a.left + e || a.top <= b.bottom + e || b.top <= a.bottom + e;
        EXPECT_TRUE(apart) << shape << " " << what << ": " << a.name << " overlaps " << b.name;
      }
  }

  // Every slot, the two corner buttons, and the pieces inside their slots.
  void CheckPuzzle(Shape shape, const std::string& what) {
    std::vector<Box> boxes = Slots();
    ASSERT_EQ(boxes.size(), 12u) << shape;
    boxes.push_back(BoxOf("IngameCanvas/PauseButton"));
    boxes.push_back(BoxOf("IngameCanvas/BackButton"));
    ExpectOnScreenAndApart(boxes, shape, what);
    for (DragPuzzleItem* slot : Root()->IngameMenu()->PuzzleItems()->Owner().GetComponentsInChildren<DragPuzzleItem>(false)) {
      ASSERT_EQ(slot->State(), DragPuzzleItem::ItemState::Stay);
      const Box piece = PieceOf(slot);
      auto c = engine::RectTransform::Of(slot->Owner())->GetWorldCorners();
      EXPECT_GE(piece.left, c[0].x - 0.5f) << shape << " " << what << ": " << piece.name << " leaves its slot";
      EXPECT_LE(piece.right, c[2].x + 0.5f) << shape << " " << what << ": " << piece.name << " leaves its slot";
      EXPECT_GE(piece.bottom, c[0].y - 0.5f) << shape << " " << what << ": " << piece.name << " leaves its slot";
      EXPECT_LE(piece.top, c[2].y + 0.5f) << shape << " " << what << ": " << piece.name << " leaves its slot";
      if (shape.width == 800 && shape.height == 1280) {
        EXPECT_GE(std::max(piece.Width(), piece.Height()), 60.0f) << what << ": " << piece.name << " too small";
      }
    }
  }

  void CheckPauseAndFinal(Shape shape) {
    Root()->Pause();
    Frames(1);
    ExpectOnScreenAndApart({BoxOf("PauseCanvas/ResumeButton"), BoxOf("PauseCanvas/BackButton")}, shape, "pause screen");
    Root()->UnPause();
    Frames(1);
    Root()->IngameMenu()->ShowFinal("Fish", {});
    Frames(1);
    ExpectOnScreenAndApart({BoxOf("IngameCanvas/PauseButton"), BoxOf("IngameCanvas/BackButton"),
                            BoxOf("IngameCanvas/Final/ContinueButton"), BoxOf("IngameCanvas/Final/NamePlate")},
                           shape, "final panel");
    ExpectOnScreenAndApart({BoxOf("IngameCanvas/Final/AnimalButton"), BoxOf("IngameCanvas/Final/ContinueButton"),
                            BoxOf("IngameCanvas/BackButton")},
                           shape, "final panel");
  }
};

const Shape kShapes[] = {{844, 390}, {390, 844}, {1280, 800}, {800, 1280}};

TEST_F(IngameLayoutTest, EveryControlAndSlotIsOnScreenAndApartOnPhonesAndTabletsEitherWay) {
  for (Shape shape : kShapes) {
    SCOPED_TRACE(testing::Message() << shape);
    Enter(shape);
    CheckPuzzle(shape, "puzzle");
    CheckPauseAndFinal(shape);
  }
}

TEST_F(IngameLayoutTest, ATurnMidLevelLaysTheInterfaceOutAgainAndKeepsThePictureInShape) {
  Enter({844, 390});
  engine::Transform& picture = engine::SceneObject::Find("PuzzleBackCamera/FrozenPicture")->GetTransform();
  const float proportions = picture.LossyScale().y / picture.LossyScale().x;
  EXPECT_NEAR(proportions, 390.0f / 844, 1e-3f);
  for (Shape turned : {Shape{390, 844}, Shape{844, 390}, Shape{800, 1280}}) {
    engine::Screen::SetSize(turned.width, turned.height);
    Frames(40);
    CheckPuzzle(turned, "after a turn");
    EXPECT_NEAR(picture.LossyScale().y / picture.LossyScale().x, proportions, 1e-3f)
        << turned << ": the frozen picture keeps the proportions it was taken in";
  }
}

}  // namespace
