#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

constexpr const char* kDotPath = "Builtin/ParticleDot";

// A soft white disc: what particles look like without a sprite. 30 pixels, not 32: a software
// renderer builds its sampling code apart for pictures whose sides are powers of two.
std::unique_ptr<Texture> MakeDot() {
  constexpr int kSize = 30;
  Image image(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      // With d 0 at the centre and 1 at the edge, alpha is full up to d = 0.65 and falls along a
      // smooth curve to 0; at d = 0.825, a is 0.5 and alpha about half. Colour stays white even
      // where alpha is 0, so filtering doesn't darken the rim.
      const float a = Clamp01((1 - d) / 0.35f);  // opaque core, soft rim
      image.At(x, y) = {255, 255, 255, static_cast<uint8_t>(std::lround(a * a * (3 - 2 * a) * 255))};
    }
  return std::make_unique<Texture>(std::move(image), "ParticleDot");
}

Texture* DotTexture() {
  if (auto* t = dynamic_cast<Texture*>(Resources::LoadAs(kDotPath, typeid(Texture)))) return t;
  auto dot = MakeDot();
  // The pointer is taken before the move, which leaves `dot` empty.
  Texture* raw = dot.get();
  Resources::Add(kDotPath, std::move(dot), typeid(Texture));
  return raw;
}

}  // namespace

float ParticleSystem::Random01() {
  if (!_seeded) {
    _random.seed(seed ? seed : static_cast<uint32_t>(InstanceId() * 2654435761u + 1));
    _seeded = true;
  }
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(_random);
}

// With randomness 0.5 a value of 2 lands between 1 and 3. At zero randomness no number is drawn,
// so changing it also shifts the later draws of a fixed seed.
float ParticleSystem::Vary(float value) {
  const float r = Clamp01(randomness);
  return r > 0 ? value * (1 + r * (Random01() * 2 - 1)) : value;
}

void ParticleSystem::Play() {
  _emitting = true;
  _cycleTime = 0;
  _emitDebt = 0;
}

void ParticleSystem::Stop() { _emitting = false; }

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::OnEnable() {
  if (playOnCreate) Play();
}

void ParticleSystem::OnDisable() {
  Stop();
  Clear();
}

void ParticleSystem::OnUpdate() { Simulate(Time::DeltaTime()); }

void ParticleSystem::EmitOne() {
  if (static_cast<int>(_particles.size()) >= maxParticles) return;
  Particle p;
  p.lifetime = std::max(Vary(startLifetime), 1e-3f);
  p.size = std::max(Vary(startSize), 0.0f);
  const float angle = (Random01() - 0.5f) * spreadAngle;
  float s = 0, c = 1;
  SinCosDegrees(angle, s, c);
  // Up (0, 1) turned by `angle` degrees, counter-clockwise.
  const Vector3 local{-s, c, 0};
  const float speed = Vary(startSpeed);
  p.rotation = rotationSpeed != 0 ? Random01() * 360 : 0;
  p.angularVelocity = rotationSpeed * (Random01() * 2 - 1);
  const Vector3 birth{(Random01() - 0.5f) * emitterSize.x, (Random01() - 0.5f) * emitterSize.y, 0};
  if (worldSpace) {
    const Transform& t = GetTransform();
    p.position = t.TransformPoint(birth);
    p.velocity = t.TransformDirection(local) * speed;
  } else {
    p.position = birth;
    p.velocity = local * speed;
  }
  _particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

// Emits what the rate and the bursts owe for the cycle's clock moving from `from` to `to`.
void ParticleSystem::RunEmission(float from, float to) {
  for (const Burst& b : bursts)
    if (b.time >= from && b.time < to) Emit(b.count);
  _emitDebt += std::max(emissionRate, 0.0f) * (to - from);
  // A hair of slack, so that ten frames of 0.1 s at ten a second make ten despite rounding.
  const int whole = static_cast<int>(_emitDebt + 1e-4f);
  _emitDebt -= static_cast<float>(whole);
  Emit(whole);
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0) return;
  // Age and move the living.
  const Vector3 g{gravity.x, gravity.y, 0};
  for (Particle& p : _particles) {
    p.age += seconds;
    p.velocity += g * seconds;
    p.position += p.velocity * seconds;
    p.rotation += p.angularVelocity * seconds;
  }
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!_emitting) return;
  const float cycle = std::max(duration, 1e-3f);
  float remaining = seconds;
  while (remaining > 0 && _emitting) {
    const float step = std::min(remaining, cycle - _cycleTime);
    RunEmission(_cycleTime, _cycleTime + step);
    _cycleTime += step;
    remaining -= step;
    if (_cycleTime >= cycle) {
      if (looping) {
        _cycleTime = 0;
      } else {
        _cycleTime = cycle;
        _emitting = false;
      }
    }
  }
}

Color ParticleSystem::ColorOf(const Particle& p) const { return Color::Lerp(startColor, endColor, p.age / p.lifetime); }

// endSize is a factor on the particle's own size: size 2 with endSize 0.5 is 1.5 at half its life.
float ParticleSystem::SizeOf(const Particle& p) const { return p.size * Lerp(1.0f, endSize, p.age / p.lifetime); }

Texture* ParticleSystem::DrawTexture(Rect& uv) const {
  if (const Sprite* s = sprite.Get(); s && s->GetTexture()) {
    uv = s->TextureRect();
    return s->GetTexture();
  }
  uv = {0, 0, 1, 1};
  return DotTexture();
}

void ParticleSystem::Draw(QuadRenderer& out) {
  if (_particles.empty()) return;
  Rect uv;
  Texture* texture = DrawTexture(uv);
  const Material* material = DrawingMaterial();
  const Matrix4x4 toWorld = worldSpace ? Matrix4x4::Identity() : GetTransform().LocalToWorldMatrix();
  for (const Particle& p : _particles) {
    const Vector3 centre = toWorld.MultiplyPoint(p.position);
    const float half = SizeOf(p) / 2;
    float s = 0, c = 1;
    SinCosDegrees(p.rotation, s, c);
    const Vector3 right{c * half, s * half, 0}, up{-s * half, c * half, 0};
    Quad q;
    q.corners = {centre - right - up, centre + right - up, centre + right + up, centre - right + up};
    q.uv = uv;
    q.color = ColorOf(p);
    q.material = material;
    q.texture = texture;
    out.Submit(q);
  }
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::ParticleSystem, "ParticleSystem")
