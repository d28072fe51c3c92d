/*
 * Runs a hold point's spark bursts and its removal, either at once or after a closing animation.
 * startParticles() fires the first burst and update() repeats it until stopParticles(); deactive()
 * sets the deadline that update() later acts on. On removal the holder is told to forget the view
 * before its node is released, and renew() clears the state for another use.
 */
#include "level/ExploringCircleScript.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "level/HeldViewOwner.h"
#include "level/ViewPool.h"

namespace beatfall {

ExploringCircleScript::~ExploringCircleScript() {
    if (holder != nullptr) holder->forget(*this);
}

void ExploringCircleScript::update() {
    // A negative removeAt_ means no removal is pending.
    if (removeAt_ >= 0 && scene().time().reached(removeAt_)) {
        remove();
        return;
    }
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
    // The count restarts from zero, so time beyond the interval is dropped and a long frame gives
    // one burst, not several.
    sinceSparks_ = 0;
    if (particle != nullptr && particle->particles) particle->particles->emit(sparkRandom_);
}

void ExploringCircleScript::deactive(bool decreaseSize) {
    if (!decreaseSize) {
        remove();
        return;
    }
    stopParticles();
    if (circleSpriteRendrer != nullptr && circleSpriteRendrer->sprite) circleSpriteRendrer->sprite->color.a = 0;
    if (anim != nullptr) anim->setTrigger(close);
    const double deadline = scene().time().gameTime() + kCloseSeconds;
    // The earlier deadline stands, so a repeated call while closing can't postpone the removal.
    if (removeAt_ < 0 || deadline < removeAt_) removeAt_ = deadline;
}

void ExploringCircleScript::remove() {
    removeAt_ = -1;
    if (holder != nullptr) {
        holder->forget(*this);
        holder = nullptr;
    }
    ViewPool::release(node(), pool);
}

void ExploringCircleScript::renew() {
    removeAt_ = -1;
    holder = nullptr;
    emitting_ = false;
    sinceSparks_ = 0;
    // The same seed makes each use draw the same random sequence for its sparks.
    sparkRandom_.reseed(kSparkSeed);
}

}  // namespace beatfall
