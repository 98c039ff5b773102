// DirtActionController: dirt lying over part of the picture that the child rubs away. Wherever
// the finger passes, the rag's shape is stamped into a mask that the dirt's material reads
// ("_MaskTex": high alpha = clean); the cleaned share is counted on a coarse grid of sample
// points, and when it reaches the threshold the rest of the dirt fades out (0.5 s, then 1 s of
// fading) and the actions run. The rub sound plays while the finger is down.
//
// Notes
// - The mask lives on the CPU (float colours, alpha growing with every stamp) and only the
//   rectangle a stamp touched is written into the texture and uploaded; the sampling never reads
//   anything back from the GPU.
// - A stamp is made only after the finger has moved more than 0.05 world units from the last one
//   (which is not forgotten between strokes).
// - The threshold is tested only while the finger is down.
// - Without both sprites (with pictures) nothing is stamped and it never finishes.
// - The dirt's material should use "Custom/DirtShader" (content/resources/MiniGames/DirtMaterial).
// - Scene-file fields: "_stageOrder", "_dirtRenderer", "_ragRenderer", "_gridSize",
//   "_clearThreshold", "_audioSource".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/interactions/ActionControllerBase.h"

namespace plumwick {

class DirtActionController : public ActionControllerBase {
 public:
  enum class State : int32_t { Stay = 0, WaitForFinish = 1 };

  static constexpr float kMinStampDistance = 0.05f;
  static constexpr float kFadeDelay = 0.5f;
  static constexpr float kFadeTime = 1.0f;

  DirtActionController();
  ~DirtActionController() override;

  // Both sprites are set and have pictures.
  bool ValidData() const;
  // The cleaned share measured now; 0 without valid data.
  float CleanPercent() const;
  // The share measured after the last stamp.
  float LastCleanPercent() const { return _clearPercent; }

  void CreateMaskTexture();
  // Stamps the rag with its pivot at a world position.
  void DrawRag(engine::Vector3 ragPos);

  State CurrentState() const { return _state; }
  // The hint: a hand rubbing over the dirt, while there is dirt to rub.
  bool HasNotify() override { return _state == State::Stay && _dirtRenderer; }
  void ShowNotify(engine::Animator* notifyObject) override;
  bool Dragging() const { return _draging; }
  engine::Texture* MaskTexture() const { return _dirtTexture.get(); }
  const std::vector<engine::Color>& MaskPixels() const { return _dirtPixels; }
  engine::SpriteRenderer* DirtRenderer() const { return _dirtRenderer.Get(); }

  static void Describe(engine::TypeDescription<DirtActionController>& t) {
    t.Base<ActionControllerBase>();
    t.Field("_dirtRenderer", &DirtActionController::_dirtRenderer)
        .Field("_ragRenderer", &DirtActionController::_ragRenderer)
        .Field("_gridSize", &DirtActionController::_gridSize)
        .Field("_clearThreshold", &DirtActionController::_clearThreshold)
        .Field("_audioSource", &DirtActionController::_audioSource);
  }

 protected:
  void OnCreate() override;
  void DoUpdate() override;
  void OnTouchDown() override;
  void OnTouchUp() override;

 private:
  engine::Routine Finish();

  engine::Ref<engine::SpriteRenderer> _dirtRenderer;
  engine::Ref<engine::SpriteRenderer> _ragRenderer;
  int32_t _gridSize = 10;
  float _clearThreshold = 0.8f;
  engine::Ref<engine::AudioSource> _audioSource;
  std::unique_ptr<engine::Texture> _dirtTexture;
  State _state = State::Stay;
  std::vector<engine::Color> _ragPixels;
  std::vector<engine::Color> _dirtPixels;
  float _clearPercent = 0;
  engine::Vector3 _lastTouchPosition{};
  bool _draging = false;
};

}  // namespace plumwick
