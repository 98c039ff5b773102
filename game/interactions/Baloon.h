// Baloon: a balloon of a living picture that rises at its own random speed and pops once when
// tapped: its pop state plays, an effect appears where it was, the pop sound plays and the
// balloon is gone a second later. A balloon never tapped rises until it has left the view.
//
// Notes
// - The speed follows the view, not the world: a balloon climbs kMinRise to kMaxRise of the
//   picture's height a second (the view's height, or the 16:9 band of a tall screen), about 30
//   to 45 px a second on a 720 px high screen and no faster in a zoomed view. A balloon a
//   little more than a finger wide moves a third of its size a second: a three-year-old's hand
//   catches up with it.
// - A balloon that has left the view over its top is gone. When it carries a stage's controller
//   that has not run, the stage logic removes that controller as finished without its actions,
//   so a stage of balloons ends once each balloon is popped or has left.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace plumwick {

class Baloon : public engine::Component {
 public:
  static constexpr float kMinRise = 0.04f;  // shares of the picture's height a second
  static constexpr float kMaxRise = 0.06f;
  static constexpr float kPopLifetime = 1;   // seconds from the pop to the balloon's removal
  // How far below its centre a balloon's lowest part (the string) may hang, in world units.
  static constexpr float kHangBelow = 1.2f;

  engine::Ref<engine::SceneObject> destroyParticle;  // template cloned where it pops
  engine::Ref<engine::AudioClip> destroySound;
  std::string animPlay;                              // state played on its animator when it pops
  float speed = 0;                                   // world units a second, set every frame from the view
  float rise = 0;                                    // its share of the picture's height a second, chosen before the first frame
  bool clicked = false;                              // it has popped
  bool left = false;                                 // it rose out of the view

  // The tap: pops it unless it has popped already.
  void Pop();

  // The height of the picture as `camera` shows it, in world units.
  static float PictureHeight(const engine::Camera& camera);

  static void Describe(engine::TypeDescription<Baloon>& t) {
    t.Field("destroyParticle", &Baloon::destroyParticle)
        .Field("destroySound", &Baloon::destroySound)
        .Field("animPlay", &Baloon::animPlay);
  }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Camera* ViewCamera() const;
  // Gone over the top: its unfinished controller no longer holds up the stage.
  void Leave();
};

}  // namespace plumwick
