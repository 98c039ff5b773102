// A booted game with the small puzzle test scene: a level host, the board, twelve side-panel slots
// and the test packs "Puzzles/1" (three shapes: a square touching the view's top-left corner, a
// 2x1 one at (1, 0), a 1x2 one at (3, -1) with a slot factor (2, 1)) and "Puzzles/2" (one square at
// the centre). Snap distance 0.25. Screen 1280x720, main camera 3.6 high at the origin: a world
// point (x, y) is the screen pixel (640 + 100x, 360 + 100y).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/PointerEvents.h"
#include "game/frame/Game.h"
#include "game/frame/SaveData.h"
#include "game/frame/UserPref.h"
#include "game/level/DragPuzzleItem.h"
#include "game/level/IngameUI.h"
#include "game/level/Puzzle.h"
#include "game/level/SpaceRoot.h"
#include "tests/game/frame/GameFixture.h"

namespace puzzle_test {

using plumwick::DragPuzzleItem;
using State = plumwick::DragPuzzleItem::ItemState;

inline const engine::Vector3 kTopLeft{-5.9f, 3.1f, 0}, kWide{1, 0, 0}, kTall{3, -1, 0}, kCentre{0, 0, 0};

class PuzzleFixture : public GameFixture {
 protected:
  PuzzleFixture() : _roots(engine::Application::ContentRoots()) {
    engine::Screen::SetSize(1280, 720);
    std::vector<std::filesystem::path> roots{std::filesystem::path(PLUMWICK_TEST_CONTENT) / "puzzle"};
    roots.insert(roots.end(), _roots.begin(), _roots.end());
    engine::Application::SetContentRoots(roots);
    engine.Scenes().LoadSceneNow("Initializing");
    // The boot goes on to the logo; the board replaces that scene once it is there.
    for (int i = 0; i < 100 && ActiveScene() != "Logo"; ++i) Frames(1);
  }
  // From now on the packs are the game's own (the test packs no longer shadow them).
  void UseTheGamePacks() { engine::Application::SetContentRoots(_roots); }

  ~PuzzleFixture() override {
    // The scene goes while the services still exist (the level host leaves its input mode then).
    engine.Shutdown();
    engine::Application::SetContentRoots(_roots);
  }

  // Opens the test board with pack `pack` the way the level host does once a level has loaded.
  void Open(int pack, bool magnet = false) {
    plumwick::SaveData& save = plumwick::Game::UserPref()->Data();
    save.puzzleIndex = pack;
    save.useMagnet = magnet;
    engine.Scenes().LoadSceneNow("PuzzleBoard");
    engine.Scenes().LoadSceneNow("PuzzleLevel", engine::LoadSceneMode::Additive);
    root = plumwick::Game::SpaceRoot();
    ASSERT_NE(root, nullptr);
    board = root->Puzzle();
    root->OnSceneLoad("PuzzleLevel");
    Frames(1);
  }

  DragPuzzleItem* Slot(int id) const {
    engine::Transform* slot = root->IngameMenu()->PuzzleItems()->Find("Slot" + std::to_string(id));
    return slot->Owner().GetComponent<DragPuzzleItem>();
  }
  // The slot whose piece belongs at `target`.
  DragPuzzleItem* SlotFor(engine::Vector3 target) const {
    for (int id = 0; id < 12; ++id)
      if (Slot(id)->GetDragged() && engine::Vector3::Distance(Slot(id)->DragTarget(), target) < 1e-4f) return Slot(id);
    return nullptr;
  }

  static engine::PointerEventData At(engine::Vector3 world, int pointer = 0) {
    engine::PointerEventData d;
    d.pointerId = pointer;
    d.position = {640 + world.x * 100, 360 + world.y * 100};
    d.pressPosition = d.position;
    d.dragging = true;
    return d;
  }
  // Picks the slot's piece up at `from`, drags it to `to` and lets go there.
  static void DragAndDrop(DragPuzzleItem* slot, engine::Vector3 from, engine::Vector3 to) {
    slot->OnBeginDrag(At(from));
    slot->OnDrag(At(to));
    slot->OnEndDrag(At(to));
  }
  void Wait(float seconds) { Frames(static_cast<int>(std::ceil(seconds / 0.02f - 1e-4f))); }

  plumwick::SpaceRoot* root = nullptr;
  plumwick::Puzzle* board = nullptr;

 private:
  std::vector<std::filesystem::path> _roots;
};

}  // namespace puzzle_test
