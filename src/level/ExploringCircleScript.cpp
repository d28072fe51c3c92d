#include "level/ExploringCircleScript.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "level/CircleScript.h"

namespace beatfall {

ExploringCircleScript::~ExploringCircleScript() {
    if (holder != nullptr) holder->forget(this);
}

void ExploringCircleScript::update() {
    if (!emitting_) return;
    sinceSparks_ += scene().time().deltaTime();
    if (sinceSparks_ + Time::kTolerance >= kSparkIntervalSeconds) emitSparks();
}

void ExploringCircleScript::startParticles() {
    emitting_ = true;
    emitSparks();
}

void ExploringCircleScript::stopParticles() { emitting_ = false; }

void ExploringCircleScript::emitSparks() {
    sinceSparks_ = 0;
    if (particle != nullptr && particle->particles) particle->particles->emit(sparkRandom_);
}

void ExploringCircleScript::deactive(bool decreaseSize) {
    if (!decreaseSize) {
        node().setActive(false);
        node().destroy();
        return;
    }
    stopParticles();
    if (circleSpriteRendrer != nullptr && circleSpriteRendrer->sprite) circleSpriteRendrer->sprite->color.a = 0;
    if (anim != nullptr) anim->setTrigger(close);
    startSequence(destroyAfterClose());
}

Sequence ExploringCircleScript::destroyAfterClose() {
    co_await wait(kCloseSeconds);
    node().destroy();
}

}  // namespace beatfall
