// ParticleSystem: an effect that emits small sprites — each flies from the emitter with a start
// speed inside a spread angle, falls with gravity, changes colour and size over its life and goes
// when its lifetime is over. It is a renderer: particles are drawn as quads in its sorting layer
// and order, by every camera that sees its object's render layer.
//
//   ps->Play();              // starts (or restarts) emitting: a new cycle from time 0
//   ps->Stop();              // emission stops; particles alive finish their lives
//   ps->Clear();             // every particle goes at once
//   ps->IsPlaying();         // emitting, or particles still alive
//
// Scene-file fields (defaults in brackets): "duration" (seconds of one cycle; 5), "looping"
// (true), "playOnCreate" (true), "startLifetime" (s; 5), "startSpeed" (units/s; 5), "startSize"
// (units; 1), "endSize" (size at the end of life as a factor of the start size; 1),
// "spreadAngle" (degrees, the width of the cone around the emitter's up direction; 30; 360 is
// every direction), "randomness" (0..1: lifetime, speed and size each vary by up to this share;
// 0), "startColor" / "endColor" (colour at birth and at death, blended over life; white),
// "gravity" ([x, y] units/s²; [0, 0]), "rotationSpeed" (degrees/s, each particle turns by up to
// this either way; 0), "emissionRate" (particles/s; 10), "bursts" ([{"time": s, "count": n}]),
// "maxParticles" (1000), "emitterSize" ([w, h]: particles are born at random points of a box
// of that size centred on the emitter, in its local space; [0, 0]: at its origin), "sprite"
// (resource path; none: a soft round dot), "worldSpace"
// (particles stay where they were emitted when the emitter moves; true), "seed" (0: from the
// instance), and the renderer's fields.
//
// Notes
// - Simulation runs in the per-frame update with scaled game time: a time scale of 0 freezes it.
// - Play-on-create: the system starts playing each time it is enabled on an active object (so a
//   clone of a template plays at once). Disabling it clears its particles and stops it.
// - A non-looping system stops emitting after `duration`; bursts fire once per cycle when the
//   cycle's clock passes their time (a burst at 0 fires in the first frame).
// - Each system draws its random numbers from its own generator, so effects never change the
//   game's random sequence.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleSystem : public Renderer {
 public:
  struct Burst {
    float time = 0;  // seconds into the cycle
    int count = 10;
    template <class D>
    static void DescribeRecord(D& d) {
      d.Field("time", &Burst::time).Field("count", &Burst::count);
    }
  };

  struct Particle {
    Vector3 position;  // world space, or the emitter's space when not worldSpace
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float rotation = 0;         // degrees
    float angularVelocity = 0;  // degrees per second
  };

  void Play();
  void Stop();
  void Clear();
  // Emits `count` particles now (up to maxParticles), playing or not.
  void Emit(int count);
  // Advances the simulation by `seconds` (the per-frame update calls it with the frame's delta).
  void Simulate(float seconds);

  // Emitting, or particles still alive.
  bool IsPlaying() const { return _emitting || !_particles.empty(); }
  bool IsEmitting() const { return _emitting; }
  int ParticleCount() const { return static_cast<int>(_particles.size()); }
  const std::vector<Particle>& Particles() const { return _particles; }
  // Seconds into the current cycle.
  float CycleTime() const { return _cycleTime; }

  // The colour and size of a particle now.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  // Settings (the scene-file fields).
  float duration = 5;
  bool looping = true;
  bool playOnCreate = true;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  float endSize = 1;
  float spreadAngle = 30;
  float randomness = 0;
  Color startColor = Color::White();
  Color endColor = Color::White();
  Vector2 gravity{0, 0};
  float rotationSpeed = 0;
  float emissionRate = 10;
  std::vector<Burst> bursts;
  int maxParticles = 1000;
  Vector2 emitterSize{0, 0};
  Ref<Sprite> sprite;
  bool worldSpace = true;
  uint32_t seed = 0;

  void Draw(QuadRenderer& out) override;

  static void Describe(TypeDescription<ParticleSystem>& t) {
    t.Base<Renderer>();
    t.Field("duration", &ParticleSystem::duration).Field("looping", &ParticleSystem::looping);
    t.Field("playOnCreate", &ParticleSystem::playOnCreate).Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed).Field("startSize", &ParticleSystem::startSize);
    t.Field("endSize", &ParticleSystem::endSize).Field("spreadAngle", &ParticleSystem::spreadAngle);
    t.Field("randomness", &ParticleSystem::randomness).Field("startColor", &ParticleSystem::startColor);
    t.Field("endColor", &ParticleSystem::endColor).Field("gravity", &ParticleSystem::gravity);
    t.Field("rotationSpeed", &ParticleSystem::rotationSpeed).Field("emissionRate", &ParticleSystem::emissionRate);
    t.Field("bursts", &ParticleSystem::bursts).Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("emitterSize", &ParticleSystem::emitterSize);
    t.Field("sprite", &ParticleSystem::sprite).Field("worldSpace", &ParticleSystem::worldSpace);
    t.Field("seed", &ParticleSystem::seed);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  float Random01();
  float Vary(float value);
  void EmitOne();
  void RunEmission(float from, float to);
  Texture* DrawTexture(Rect& uv) const;

  std::vector<Particle> _particles;
  bool _emitting = false;
  float _cycleTime = 0;
  float _emitDebt = 0;  // fractional particles owed by the emission rate
  std::mt19937 _random;
  bool _seeded = false;
};

}  // namespace engine
