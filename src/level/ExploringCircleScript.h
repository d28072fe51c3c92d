#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Random.h"

namespace beatfall {

class Animator;
class HeldViewOwner;
class Node;

// The glowing point under the finger while a held note is being held: it sprays sparks until the hold ends,
// then closes.
class ExploringCircleScript : public Component {
public:
    static constexpr double kCloseSeconds = 0.3;
    static constexpr double kSparkIntervalSeconds = 0.12;

    ~ExploringCircleScript() override;
    void update() override;

    // The hold has begun: sparks fly until stopParticles.
    void startParticles();
    void stopParticles();
    bool isEmitting() const { return emitting_; }
    // Ends the hold point: with decreaseSize it stops sparking, fades its picture, plays "Close" and goes 0.3 s
    // later; without, it disappears at once. It goes to its template's pool when there is one, else it is
    // destroyed.
    void deactive(bool decreaseSize);
    // A parked copy taken again: back to the state of a new one (its views are restored by CircleFactory).
    void renew();

    // Bound by CircleFactory.
    Animator* anim = nullptr;
    Node* circleSpriteRendrer = nullptr;
    Node* particle = nullptr;  // carries the spark burst
    std::string close = "Close";
    Node* pool = nullptr;  // where finished copies wait to be reused; null: they are destroyed
    // The circle whose hold this shows; it is told when this hold point dies first.
    HeldViewOwner* holder = nullptr;

private:
    void emitSparks();
    void remove();

    // Game time at which the closing hold point goes; a plain timer rather than a sequence. Negative: not set.
    double removeAt_ = -1;
    bool emitting_ = false;
    double sinceSparks_ = 0;
    // Sparks are decoration: they draw from their own source so that they never change the lanes notes fall in.
    static constexpr std::uint64_t kSparkSeed = 0x5EED;
    Random sparkRandom_{kSparkSeed};
};

}  // namespace beatfall
