/*
 * Simulates particles on the CPU: Update ages, moves and removes the living ones, then works out
 * how many the rate owes and passes that to Emit, which calls Spawn for each. Since the ageing
 * comes before the playing check, particles live on after Stop. Awake seeds the generator that
 * Spawn draws directions from.
 */
#include "platform/render/particle_system.h"

#include <cmath>

#include "platform/render/render_registry.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/time.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;

// Each step can be reversed, so different inputs always give different outputs.
std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
}  // namespace

void ParticleSystem::Awake() {
    RenderRegistry& r = RenderRegistry::Get();
    // The counter grows with each system, so systems woken under the same seed start from
    // different states.
    random_ = Mix(Random::CurrentSeed() ^ Mix(++r.particleSeeds * 0x9e3779b97f4a7c15ULL));
}

std::uint64_t ParticleSystem::NextBits() {
    random_ += 0x9e3779b97f4a7c15ULL;
    return Mix(random_);
}

float ParticleSystem::NextValue() {
    // Keeps the top 24 bits, which a float holds exactly; dividing by the largest such value makes
    // 1 reachable.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float ParticleSystem::Scale() const {
    // Only x counts, and its sign is dropped so that mirrored objects keep positive sizes.
    return std::fabs(transform.LossyScale().x);
}

void ParticleSystem::Play() {
    // Calling Play while already playing does not restart the duration.
    if (!playing_) {
        playTime_ = 0;
        pending_ = 0;
    }
    playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    // A direction in the cone: uniform over the cap's area, turned about the axis at random.
    float cosMax = std::cos(Mathf::Clamp(coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    // A cone angle of 0 gives cosTheta 1, straight ahead; 180 lets it run from 1 to -1.
    float cosTheta = 1 - NextValue() * (1 - cosMax);
    float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    float phi = NextValue() * 2 * Mathf::PI;
    Vector3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    Particle p;
    p.position = transform.Position();
    p.velocity = transform.Rotation() * local * (startSpeed * Scale());
    p.lifetime = startLifetime;
    p.born = Time::ScaledTime();
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    // Written as a negation so that NaN is refused too.
    if (!(startLifetime > 0) || !std::isfinite(startLifetime)) {
        if (!warned_) Log::Error("ParticleSystem '" + gameObject.name + "': the lifetime must be positive");
        warned_ = true;
        return;
    }
    for (int i = 0; i < count; ++i) Spawn();
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return Mathf::Lerp(startSize, endSize, p.lifetime > 0 ? p.age / p.lifetime : 1) * Scale();
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Color::Lerp(startColor, endColor, p.lifetime > 0 ? p.age / p.lifetime : 1);
}

void ParticleSystem::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Get().particleSystems, this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Get().particleSystems, this);
    // A pooled effect starts clean when it is shown again.
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::Update() {
    float dt = Time::DeltaTime();
    if (dt <= 0) return;
    Vector3 fall = Vector3::Down() * (kGravity * gravityModifier * Scale() * dt);
    double now = Time::ScaledTime();
    std::size_t kept = 0;
    for (Particle& p : particles_) {
        p.age = static_cast<float>(now - p.born);
        if (now - p.born >= static_cast<double>(p.lifetime)) continue;
        p.velocity += fall;
        p.position += p.velocity * dt;
        // The write position never passes the read position, so survivors close up in place and in
        // order.
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    if (!playing_) return;
    float emitting = dt;
    if (!loop) {
        // On the last step only the remaining time emits: with duration 5, 4.75 played and a step
        // of 0.5, that is 0.25.
        emitting = std::min(dt, std::max(0.0f, duration - playTime_));
        if (playTime_ + dt >= duration) playing_ = false;
    }
    playTime_ += dt;
    pending_ += static_cast<double>(std::max(emissionRate, 0.0f)) * emitting;
    // At 10 per second and steps of 0.25, 2.5 are owed: 2 now, then 3 with the carried half. The
    // tiny addition stops rounding from delaying a whole particle.
    int due = static_cast<int>(pending_ + 1e-9);
    pending_ -= due;
    Emit(due);
}

}  // namespace engine
