/*
 * Lays particles out in a jittered ring at the origin, then moves, slows and expires them until
 * none are left.
 */
#include "engine/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace beatfall {

void ParticleBurst::emit(Random& random) {
    particles_.clear();
    particles_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Each particle falls at random within its own slice of the circle: with a count of 12,
        // particle 3 lies between 90 and 120 degrees.
        float angle = 2.0F * std::numbers::pi_v<float> * (static_cast<float>(i) + random.value()) /
                      static_cast<float>(count);
        float particleSpeed = speed * (0.6F + 0.4F * random.value());
        particles_.push_back({{0, 0}, {std::cos(angle) * particleSpeed, std::sin(angle) * particleSpeed}, 0});
    }
}

void ParticleBurst::update(float deltaSeconds) {
    for (auto& particle : particles_) {
        particle.age += deltaSeconds;
        particle.position += particle.velocity * deltaSeconds;
        // The clamp keeps a step longer than a third of a second from reversing the motion.
        particle.velocity = particle.velocity * std::max(0.0F, 1.0F - 3.0F * deltaSeconds);
    }
    std::erase_if(particles_, [this](const Particle& particle) { return particle.age >= lifetime; });
}

}  // namespace beatfall
