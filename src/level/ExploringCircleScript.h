#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Random.h"

namespace beatfall {

class Animator;
class CircleScript;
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
    // later; without, it disappears at once.
    void deactive(bool decreaseSize);

    // Bound by CircleFactory.
    Animator* anim = nullptr;
    Node* circleSpriteRendrer = nullptr;
    Node* particle = nullptr;  // carries the spark burst
    std::string close = "Close";
    // The circle whose hold this shows; it is told when this hold point dies first.
    CircleScript* holder = nullptr;

private:
    Sequence destroyAfterClose();
    void emitSparks();

    bool emitting_ = false;
    double sinceSparks_ = 0;
    // Sparks are decoration: they draw from their own source so that they never change the lanes notes fall in.
    Random sparkRandom_{0x5EED};
};

}  // namespace beatfall
