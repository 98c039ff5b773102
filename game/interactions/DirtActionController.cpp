#include "game/interactions/DirtActionController.h"

#include "game/interactions/HintHand.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/interactions/DirtMask.h"

namespace plumwick {
namespace {

bool HasPicture(const engine::Ref<engine::SpriteRenderer>& renderer) {
  return renderer && renderer->GetSprite() && renderer->GetSprite()->GetTexture();
}

}  // namespace

DirtActionController::DirtActionController() = default;
DirtActionController::~DirtActionController() = default;

void DirtActionController::OnCreate() { CreateMaskTexture(); }

bool DirtActionController::ValidData() const { return HasPicture(_dirtRenderer) && HasPicture(_ragRenderer); }

void DirtActionController::CreateMaskTexture() {
  if (!ValidData()) return;
  // The mask has one pixel for each pixel of the dirt sprite's rectangle, so sprite positions need
  // no scaling to become mask positions.
  const engine::Rect rect = _dirtRenderer->GetSprite()->GetRect();
  const int width = static_cast<int>(rect.width);
  const int height = static_cast<int>(rect.height);
  _dirtTexture = std::make_unique<engine::Texture>(width, height, engine::Color32::FromColor(DirtMask::kFresh));
  _dirtTexture->SetName(Owner().Name() + " dirt mask");
  _dirtPixels.assign(static_cast<size_t>(width) * height, DirtMask::kFresh);
  _dirtTexture->Apply();
  _dirtRenderer->GetMaterial()->SetTexture("_MaskTex", _dirtTexture.get());
  _ragPixels = _ragRenderer->GetSprite()->GetTexture()->GetPixels();
}

void DirtActionController::OnTouchDown() {
  // _started covers the run itself, _state the delay and fade that come before it.
  if (_started || _state != State::Stay) return;
  if (_audioSource) _audioSource->Play();
  _draging = true;
}

void DirtActionController::OnTouchUp() {
  if (_audioSource) _audioSource->Stop();
  _draging = false;
}

void DirtActionController::DoUpdate() {
  if (!_draging) return;
  const engine::Vector3 p = TouchPosition();
  if (engine::Vector3::Distance(p, _lastTouchPosition) > kMinStampDistance) {
    DrawRag(p);
    _lastTouchPosition = p;
  }
  // Once Finish has set WaitForFinish, the state test keeps a held finger from starting a second
  // fade.
  if (_state == State::Stay && _clearPercent >= _clearThreshold) StartRoutine(Finish());
}

void DirtActionController::ShowNotify(engine::Animator* notifyObject) {
  if (_dirtRenderer) HintHand::Rub(notifyObject, _dirtRenderer->WorldBounds());
}

void DirtActionController::DrawRag(engine::Vector3 ragPos) {
  if (!ValidData() || !_dirtTexture) return;
  const engine::Sprite& dirt = *_dirtRenderer->GetSprite();
  const engine::Sprite& rag = *_ragRenderer->GetSprite();
  // World to the dirt's local space, then to mask pixels from its bottom-left corner.
  const engine::Vector3 local = _dirtRenderer->GetTransform().InverseTransformPoint(ragPos);
  const engine::Vector2 pivot = dirt.PivotPixels();
  // With 100 pixels per unit and a pivot at 64, a local x of 0.5 gives 0.5 * 100 + 64 = 114.
  const int cx = static_cast<int>(local.x * dirt.PixelsPerUnit() + pivot.x);
  const int cy = static_cast<int>(local.y * dirt.PixelsPerUnit() + pivot.y);
  const engine::Vector2 ragPivot = rag.PivotPixels();
  DirtMask::Brush brush{&_ragPixels, static_cast<int>(rag.GetRect().width), static_cast<int>(ragPivot.x),
                        static_cast<int>(ragPivot.y)};
  const int width = _dirtTexture->Width();
  const int height = _dirtTexture->Height();
  const engine::RectInt changed = DirtMask::Stamp(_dirtPixels, width, height, brush, cx, cy);
  // An empty rectangle means the stamp changed nothing, so the upload and the recount are skipped.
  if (changed.width == 0) return;
  DirtMask::Upload(*_dirtTexture, _dirtPixels, changed);
  _dirtRenderer->GetMaterial()->SetTexture("_MaskTex", _dirtTexture.get());
  _clearPercent = CleanPercent();
}

float DirtActionController::CleanPercent() const {
  if (!ValidData() || !_dirtTexture) return 0;
  return DirtMask::CleanShare(_dirtPixels, _dirtTexture->Width(), _dirtTexture->Height(), _gridSize);
}

engine::Routine DirtActionController::Finish() {
  _state = State::WaitForFinish;
  co_await engine::WaitSeconds(kFadeDelay);
  const float length = kFadeTime;
  float left = kFadeTime;
  co_await engine::EndOfFrame();
  for (;;) {
    // The alpha is the share of fade time left: 0.25 seconds of 1 gives 0.25.
    if (_dirtRenderer) _dirtRenderer->GetMaterial()->SetColor("_Color", {1, 1, 1, left / length});
    left -= engine::Time::DeltaTime();
    if (left <= 0) {
      // Stopped before the run starts, because a release during a run is ignored and OnTouchUp
      // would not stop the sound for a finger still down.
      if (_audioSource) _audioSource->Stop();
      StartActions();
      co_return;
    }
    co_await engine::EndOfFrame();
  }
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::DirtActionController, "DirtActionController")
