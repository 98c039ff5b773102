// Puzzle: the puzzle board. At the start of a level it photographs the level once into a
// screen-sized picture, hides the level and deals one masked piece per shape of a randomly chosen
// puzzle pack into random slots of the side panel; each piece shows, through its own material's
// offset and scale, exactly the part of that one picture that lies at its place. It plays the
// pick-up and landing sounds and particles, passes the remaining pieces up the panel after each
// landing (never one that a finger holds or that is on its way into its place), and after the
// last one fades out and hands the level to the host, once.
//
// Content it relies on
// - Packs "Puzzles/<n>" (n = 1..23) and "SmallPuzzles/<n>" (1..10): templates with a child
//   "Items" whose children are the shapes — a sprite renderer with the outline as alpha (centre
//   pivot), placed at the piece's target once the pack sits at the puzzle camera's origin, and
//   optionally a PuzzleItem.
// - The piece template: a renderer drawing a one-unit quad at scale 1 whose material uses
//   "Custom/MaskShader", and a RendererLayer.
// - The slots: DragPuzzleItem components below IngameUI::PuzzleItems, `_id` = their position.
//
// Notes
// - The small packs are dealt when the save's smallPuzzle is on and in the first levels
//   (kSmallPackLevels); a new save's small index -1 means "any small pack".
// - A pack that cannot be loaded is logged; the board then tries a random pack of the same set,
//   and when there is none at all the level goes straight on to its living picture.
// - The frozen picture is a temporary render texture; it goes back to the pool on
//   UnFreezeScreen, or when the board goes with the scene while a puzzle is still laid out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "game/level/DragPuzzleItem.h"

namespace plumwick {

class Puzzle : public engine::Component {
 public:
  static constexpr float kDefaultMaxDistanceToItem = 0.2f;
  // Levels 1 to this one deal the small packs (two to six big pieces) whatever the parents chose:
  // a child's first puzzles are the easiest.
  static constexpr int32_t kSmallPackLevels = 3;

  // Particle templates; one is cloned where a piece lands.
  std::vector<engine::Ref<engine::Transform>> _itemOnPlaceParticle;

  // Freezes the picture, picks a background and deals the pieces.
  void Init();
  void FreezeScreen();
  // Releases the frozen picture (if one was taken) and shows the level again.
  void UnFreezeScreen();
  void Fini() { UnFreezeScreen(); }
  void InitPuzzleBack();
  void InitPuzzles();
  // A new clone of the pack the save data asks for, or nullptr when it cannot be loaded.
  engine::Transform* GetPuzzlePack();
  // Small packs: the parents' "fewer, bigger pieces" (the save's smallPuzzle) or a first level.
  bool DealsSmallPacks() const;

  void OnItemTake(DragPuzzleItem* puzzleItem);
  void OnItemInPlace(DragPuzzleItem* puzzleItem);
  // Every piece resting in the panel (or flying back to it) moves up into the nearest empty slot
  // above it; a busy slot (its piece under a finger, waiting for a new grab or flying into its
  // place) keeps its piece, and the pieces below it pass it by. Runs after each landing and each
  // time a slot stops being busy.
  void PassPiecesUp();
  engine::Routine FinishPuzzle();

  float MaxDistanceToItem() const { return _maxDistanceToItem; }
  // The square box (world units) a piece resting in a slot fits into, as the panel's layout
  // gives it; the pieces already resting are refitted. 0 (no layout) keeps the slots' own size.
  void SetSlotBox(float box);
  float SlotBox() const { return _slotBox; }
  int32_t ItemToPlace() const { return _itemToPlace; }
  const std::vector<engine::Ref<DragPuzzleItem>>& ActivePuzzleButtons() const { return _activePuzzleButtons; }
  engine::RenderTexture* FrozenImage() const { return _renderTexture.Get(); }

  static void Describe(engine::TypeDescription<Puzzle>& t) {
    t.Field("_background", &Puzzle::_background)
        .Field("_puzzleBacks", &Puzzle::_puzzleBacks)
        .Field("_puzzlePieceTemplate", &Puzzle::_puzzlePieceTemplate)
        .Field("_audioTakeItem", &Puzzle::_audioTakeItem)
        .Field("_audioPutItem", &Puzzle::_audioPutItem)
        .Field("_audioPuzzleFinish", &Puzzle::_audioPuzzleFinish)
        .Field("_itemOnPlaceParticle", &Puzzle::_itemOnPlaceParticle)
        .Field("_maxDistanceToItem", &Puzzle::_maxDistanceToItem);
  }

 protected:
  void OnDestroy() override;

 private:
  // Loads and clones the pack at `path`; nullptr (logged) when there is none.
  engine::Transform* ClonePack(const std::string& path);
  // Gives one shape its piece: a clone of the piece template over the shape's part of the picture.
  engine::Transform* MakePiece(engine::Transform& shape, engine::Transform& parent) const;
  // No pack could be laid out: the child goes on to the living picture.
  void SkipPuzzle();

  engine::Ref<engine::Renderer> _background;
  engine::Ref<engine::Transform> _puzzleBacks;
  engine::Ref<engine::Transform> _puzzlePieceTemplate;
  std::vector<engine::Ref<engine::AudioClip>> _audioTakeItem;
  std::vector<engine::Ref<engine::AudioClip>> _audioPutItem;
  engine::Ref<engine::AudioClip> _audioPuzzleFinish;
  float _maxDistanceToItem = kDefaultMaxDistanceToItem;
  float _slotBox = 0;
  int32_t _itemToPlace = 0;
  std::vector<engine::Ref<DragPuzzleItem>> _activePuzzleButtons;
  engine::Ref<engine::RenderTexture> _renderTexture;
};

}  // namespace plumwick
