#pragma once

#include <vector>

#include "engine/Color.h"
#include "engine/Random.h"
#include "engine/Vec2.h"

namespace beatfall {

// A one-shot spray of small dots that fly out, slow down and fade. Storage is kept between bursts so that a
// burst in play allocates nothing once warmed up.
class ParticleBurst {
public:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
    };

    Color color = Color::white();
    int count = 12;
    float speed = 3;
    float lifetime = 0.45F;
    float size = 0.12F;

    void emit(Random& random);
    void update(float deltaSeconds);
    // Ends the burst at once; the storage stays for the next one.
    void clear() { particles_.clear(); }
    bool alive() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // 1 when a particle is new, 0 when it dies.
    float remaining(const Particle& particle) const { return 1.0F - particle.age / lifetime; }

private:
    std::vector<Particle> particles_;
};

}  // namespace beatfall
