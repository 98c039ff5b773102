#include "game/level/Puzzle.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/audio/SoundManager.h"
#include "game/frame/Game.h"
#include "game/frame/GameManager.h"
#include "game/frame/PreloaderController.h"
#include "game/frame/SaveData.h"
#include "game/frame/UserPref.h"
#include "game/level/GiftManager.h"
#include "game/level/IngameUI.h"
#include "game/level/PuzzleItem.h"
#include "game/level/SpaceRoot.h"
#include "game/tween/Utils.h"

namespace plumwick {

namespace {

// Gives null for an empty list. The pointer leads into the caller's own list, so it holds only as
// long as that list is not changed.
template <class T>
const engine::Ref<T>* PickOne(const std::vector<engine::Ref<T>>& list) {
  if (list.empty()) return nullptr;
  return &list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// The small set and number 3 give "SmallPuzzles/3"; the big set and number 12 give "Puzzles/12".
std::string PackPath(bool small, int32_t number) {
  return std::string(small ? "SmallPuzzles/" : "Puzzles/") + std::to_string(number);
}

std::string LevelName() {
  SpaceRoot* root = Game::SpaceRoot();
  return "level " + std::to_string(root ? root->CurrentLevel() : 0);
}

}  // namespace

void Puzzle::Init() {
  FreezeScreen();
  InitPuzzleBack();
  InitPuzzles();
}

void Puzzle::FreezeScreen() {
  int w = engine::Screen::Width(), h = engine::Screen::Height();
  _renderTexture = engine::RenderTexture::GetTemporary(w, h);
  if (_background) {
    _background->GetMaterial()->SetMainTexture(_renderTexture.Get());
    // On a screen of 2000 by 1000 a y scale of 10 becomes 5, so a background with equal x and y
    // scales takes the screen's proportions. The factor is applied to the present scale, so
    // freezing twice on the same board would flatten it twice.
    Utils::SetScaleY(_background->GetTransform(),
                     _background->GetTransform().LocalScale().y * static_cast<float>(h) / static_cast<float>(w));
  }
  SpaceRoot* root = Game::SpaceRoot();
  if (engine::Camera* camera = root->Camera()) {
    camera->SetTargetTexture(_renderTexture.Get());
    camera->Render();
    // Without this the camera would go on drawing into the picture instead of onto the screen.
    camera->SetTargetTexture(nullptr);
  }
  // The level is hidden only now, because an inactive level would have been missing from the
  // picture just rendered.
  if (engine::Transform* level = root->Level()) level->Owner().SetActive(false);
}

void Puzzle::UnFreezeScreen() {
  if (_renderTexture) {
    engine::RenderTexture::ReleaseTemporary(_renderTexture);
    // The empty reference tells OnDestroy that the texture has already gone back, so it isn't
    // released a second time.
    _renderTexture.Reset();
  }
  SpaceRoot* root = Game::SpaceRoot();
  if (engine::Transform* level = root ? root->Level() : nullptr) level->Owner().SetActive(true);
}

void Puzzle::OnDestroy() {
  // Leaving mid-puzzle: the picture must not stay taken from the pool for good.
  if (_renderTexture) engine::RenderTexture::ReleaseTemporary(_renderTexture);
}

void Puzzle::InitPuzzleBack() {
  if (!_puzzleBacks || _puzzleBacks->ChildCount() == 0) return;
  _puzzleBacks->GetChild(engine::Random::Range(0, _puzzleBacks->ChildCount()))->Owner().SetActive(true);
}

engine::Transform* Puzzle::ClonePack(const std::string& path) {
  engine::Log::Info("Loading from blueprint puzzle - " + path);
  // A damaged pack (a wrong type in it, a piece picture that cannot be read or is gone) is a
  // pack that cannot be loaded: the child gets another pack or the picture, never a stuck board.
  std::string damage;
  try {
    auto* pack = engine::Resources::Load<engine::SceneObject>(path);
    if (!pack) {
      engine::Log::Error("Can't load resource");
      return nullptr;
    }
    engine::Transform* items = pack->GetTransform().Find("Items");
    for (engine::Transform* shape : items ? items->Children() : std::vector<engine::Transform*>{}) {
      auto* outline = shape->Owner().GetComponent<engine::SpriteRenderer>();
      engine::Sprite* sprite = outline ? outline->GetSprite() : nullptr;
      if (outline && (!sprite || !sprite->GetTexture() || sprite->GetTexture()->IsStandIn()))
        damage = "its piece \"" + shape->Owner().Name() + "\" has no picture it can show";
    }
    if (damage.empty()) return &engine::Instantiate(*pack)->GetTransform();
  } catch (const std::exception& e) {
    damage = e.what();
  }
  engine::Log::Error("Can't load resource: the puzzle pack \"" + path + "\" is damaged: " + damage);
  return nullptr;
}

bool Puzzle::DealsSmallPacks() const {
  if (Game::UserPref()->Data().smallPuzzle) return true;
  SpaceRoot* root = Game::SpaceRoot();
  int32_t level = root ? root->CurrentLevel() : 0;
  return level >= 1 && level <= kSmallPackLevels;
}

engine::Transform* Puzzle::GetPuzzlePack() {
  const SaveData& save = Game::UserPref()->Data();
  bool small = DealsSmallPacks();
  int32_t n = GiftManager::Instance()->GetOpenedPuzzleCount(small);
  int32_t index = small ? save.smallPuzzleIndex : save.puzzleIndex;
  // A new save's small index is -1: no pack chosen, the same as 0.
  if (small && index == -1) index = 0;
  int32_t number = index == 0 ? engine::Random::Range(0, n) + 1 : index;
  if (engine::Transform* pack = ClonePack(PackPath(small, number))) return pack;
  if (index == 0) return nullptr;
  // A stored pack number that names no pack: a random one of the same set keeps the child's
  // puzzle.
  engine::Log::Error("Puzzle pack \"" + PackPath(small, number) + "\" of " + LevelName() +
                     " is missing; a random pack is dealt instead");
  return ClonePack(PackPath(small, engine::Random::Range(0, n) + 1));
}

engine::Transform* Puzzle::MakePiece(engine::Transform& shape, engine::Transform& parent) const {
  SpaceRoot* root = Game::SpaceRoot();
  engine::Camera* c = root->Camera();
  float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
  // The orthographic size is half the height of the view. A size of 5 on a screen twice as wide as
  // high gives hh = 5 and hw = 10, a view of 20 by 10 units.
  float hh = c->OrthographicSize();
  float hw = hh * w / h;
  engine::Vector3 cam = c->GetTransform().Position();

  engine::Transform& piece = engine::Instantiate(_puzzlePieceTemplate->Owner())->GetTransform();
  piece.SetParent(&parent, false);

  auto* outline = shape.Owner().GetComponent<engine::SpriteRenderer>();
  engine::Sprite* sprite = outline ? outline->GetSprite() : nullptr;
  engine::Vector3 shapeScale = shape.LossyScale();
  engine::Vector2 size = sprite ? sprite->Size() : engine::Vector2{1, 1};
  // The template is a one-unit quad, so the outline's size in the world can serve directly as the
  // scale: a sprite of 2 by 1 units scaled by 1.5 gives 3 by 1.5. A shape without a sprite counts
  // as 1 by 1.
  piece.SetLocalScale({size.x * shapeScale.x, size.y * shapeScale.y, 0});

  engine::Vector3 at = shape.Position();
  // Read back after parenting, so that a scaled parent is included and the window into the picture
  // fits the size at which the piece is drawn.
  engine::Vector3 s = piece.LossyScale();
  engine::Material& material = Utils::GetMaterial(piece.Owner());
  material.SetTexture("_MainTex", _renderTexture.Get());
  // The window's top-left corner, x from the view's left edge and y down from its top edge, and
  // its size, all as fractions of the view.
  material.SetTextureOffset("_MainTex", {(at.x - 0.5f * s.x - (cam.x - hw)) / (2 * hw),
                                         (cam.y + hh - (at.y + 0.5f * s.y)) / (2 * hh)});
  // With hw = 8, hh = 5 and the camera at the origin, a piece of 2 by 2 at (3, 1) gets the offset
  // (0.625, 0.3) and the scale (0.125, 0.2).
  material.SetTextureScale("_MainTex", {s.x / (2 * hw), s.y / (2 * hh)});
  material.SetTexture("_MaskTex", sprite ? sprite->GetTexture() : nullptr);
  return &piece;
}

void Puzzle::InitPuzzles() {
  SpaceRoot* root = Game::SpaceRoot();
  std::vector<DragPuzzleItem*> pool;
  if (IngameUI* ui = root->IngameMenu(); ui && ui->PuzzleItems())
    ui->PuzzleItems()->Owner().GetComponentsInChildren(pool, true);
  for (DragPuzzleItem* slot : pool) slot->Owner().SetActive(false);

  engine::Transform* pack = GetPuzzlePack();
  engine::Transform* items = pack ? pack->Find("Items") : nullptr;
  if (!items) {
    if (pack) engine::Log::Error("Puzzle pack \"" + pack->Owner().Name() + "\" has no \"Items\"");
    engine::Log::Error("No puzzle could be dealt for " + LevelName() + "; the picture starts at once");
    SkipPuzzle();
    return;
  }
  engine::Transform& camera = root->PuzzleCamera()->GetTransform();
  pack->SetParent(&camera, false);
  pack->SetLocalPosition({0, 0, 0});
  pack->Owner().SetActive(true);

  int n = items->ChildCount();
  if (static_cast<size_t>(n) > pool.size()) {
    engine::Log::Error("Puzzle pack \"" + pack->Owner().Name() + "\" has " + std::to_string(n) +
                       " pieces but the side panel only " + std::to_string(pool.size()) + " slots; the rest stay out");
    n = static_cast<int>(pool.size());
  }
  _itemToPlace = n;
  pool.resize(static_cast<size_t>(n));
  _activePuzzleButtons.assign(pool.begin(), pool.end());

  // The shapes are read up front: dealing deactivates them.
  std::vector<engine::Transform*> shapes(items->Children().begin(), items->Children().begin() + n);
  for (engine::Transform* shape : shapes) {
    engine::Transform* piece = MakePiece(*shape, camera);
    size_t pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())));
    DragPuzzleItem* slot = pool[pick];
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    engine::Vector2 koef{1, 1};
    if (auto* item = shape->Owner().GetComponent<PuzzleItem>()) koef = item->scaleKoef;
    slot->Owner().SetActive(true);
    if (_slotBox > 0) slot->SetButtonScale({_slotBox, _slotBox, 0});
    slot->InitItem(piece, shape->Position(), koef);
    shape->Owner().SetActive(false);
  }
  if (n == 0) SkipPuzzle();
}

void Puzzle::SetSlotBox(float box) {
  if (box <= 0 || box == _slotBox) return;
  const float old = _slotBox;
  _slotBox = box;
  if (old <= 0) return;
  // The window changed under a dealt puzzle: every piece keeps its proportions in its new slot.
  for (const engine::Ref<DragPuzzleItem>& slot : _activePuzzleButtons) {
    if (!slot || !slot->GetDragged()) continue;
    const engine::Vector3 fitted = slot->ButtonScale() * (box / old);
    slot->SetButtonScale(fitted);
    if (slot->State() == DragPuzzleItem::ItemState::Stay) slot->GetDragged()->SetLocalScale(fitted);
  }
}

void Puzzle::SkipPuzzle() {
  _itemToPlace = 0;
  Game::SpaceRoot()->FinishPuzzle();
}

void Puzzle::OnItemTake(DragPuzzleItem* /*puzzleItem*/) {
  if (const auto* clip = PickOne(_audioTakeItem); clip && Game::Sound()) Game::Sound()->Play(*clip, 1);
}

void Puzzle::OnItemInPlace(DragPuzzleItem* puzzleItem) {
  if (!_itemOnPlaceParticle.empty()) {
    const engine::Ref<engine::Transform>& particle = *PickOne(_itemOnPlaceParticle);
    if (particle && puzzleItem->GetDragged()) {
      engine::Transform& effect = engine::Instantiate(particle->Owner())->GetTransform();
      effect.SetPosition(puzzleItem->GetDragged()->Position());
      effect.SetRotation({});
    }
  }
  if (const auto* clip = PickOne(_audioPutItem)) Game::Play2dSound(*clip, 1);

  // The slot forgets the placed piece (it stays in its place) and is free for the panel again.
  puzzleItem->Release();
  if (_itemToPlace <= 0) return;  // the finish is under way already
  if (--_itemToPlace == 0) {
    StartRoutine("FinishPuzzle", FinishPuzzle());
    return;
  }
  PassPiecesUp();
}

void Puzzle::PassPiecesUp() {
  if (_itemToPlace <= 0) return;
  std::sort(_activePuzzleButtons.begin(), _activePuzzleButtons.end(),
            [](const engine::Ref<DragPuzzleItem>& a, const engine::Ref<DragPuzzleItem>& b) { return a->Id() < b->Id(); });
  std::deque<DragPuzzleItem*> empty;  // empty resting slots, top first
  for (const engine::Ref<DragPuzzleItem>& ref : _activePuzzleButtons) {
    DragPuzzleItem* slot = ref.Get();
    if (!slot) continue;
    if (!slot->GetDragged()) {
      if (!slot->Busy()) empty.push_back(slot);
    } else if (!slot->Busy() && !empty.empty()) {
      DragPuzzleItem* above = empty.front();
      empty.pop_front();
      above->ChangeItem(slot);
      empty.push_back(slot);
    }
  }
}

engine::Routine Puzzle::FinishPuzzle() {
  co_await engine::WaitSeconds(0.5f);
  if (GameManager* manager = Game::Manager(); manager && manager->Preloader())
    manager->Preloader()->Activate(PreloaderType::Fade);
  Game::Play2dSound(_audioPuzzleFinish, 1);
  // The host takes over 1.5 seconds after the last landing: half a second before the fade begins
  // and one second into it.
  co_await engine::WaitSeconds(1.0f);
  Game::SpaceRoot()->FinishPuzzle();
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::Puzzle, "Puzzle")
