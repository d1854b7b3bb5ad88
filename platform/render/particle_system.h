#pragma once
// Sparks, smoke and bursts: particles leave the object along a cone around its forward axis
// at the start speed, live their lifetime on scaled time (frozen at time scale 0), and ease
// from the start size and colour to the end ones. Emission runs at a rate while playing;
// Emit(n) bursts n at once, playing or not.
//
// Speeds and sizes follow the object's scale, so a system on a canvas (drawn as screen-space
// squares with the rest of its UI) keeps its look at any screen size.
//
// Each system draws its spread from a generator of its own, seeded from the world's seed and
// the order in which systems woke, so particles never touch the game's random sequence.

#include <cstdint>
#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace engine {

class ParticleSystem : public Behaviour {
public:
    struct Particle {
        Vector3 position;  // world space
        Vector3 velocity;
        float age = 0;  // seconds since birth, as of the last update
        float lifetime = 1;
        double born = 0;  // scaled time of birth: ages are not sums of frame steps, so a
                          // lifetime ends on the same frame however the steps round
    };

    bool playOnAwake = true;  // starts playing whenever it becomes active
    bool loop = true;         // otherwise emission ends after `duration` seconds
    float duration = 5;
    float emissionRate = 10;  // particles per second while playing
    float startLifetime = 1;
    float startSpeed = 5;
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    float coneAngle = 25;       // half-angle of the spread, degrees; 180 sprays everywhere
    float gravityModifier = 0;  // share of 9.81 m/s² pulling down
    int maxParticles = 1000;

    void Play();
    // Ends emission; live particles fade out their lifetime unless cleared.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }

    // Size (in world units, after the object's scale) and colour of a particle now.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float Scale() const;
    std::uint64_t NextBits();
    float NextValue();  // [0, 1]
    void Spawn();

    std::vector<Particle> particles_;
    std::uint64_t random_ = 0;
    double pending_ = 0;  // fractional particles owed by the rate
    float playTime_ = 0;
    bool playing_ = false;
    bool warned_ = false;
};

}  // namespace engine
