#include "play/NegetiveCountScript.h"

#include <algorithm>
#include <limits>
#include <string>

#include "catalogue/ConfigData.h"
#include "engine/Animator.h"
#include "engine/Node.h"

namespace beatfall {
namespace {

void showText(Node* view, const std::string& text) {
    if (view != nullptr && view->label) view->label->text = text;
}

}  // namespace

void NegetiveCountScript::start() {
    showCount();
    showLimit();
}

std::int32_t NegetiveCountScript::amountOf(Level level) {
    const ConfigData config = ConfigData::getLastConfig();
    switch (level) {
        case Level::One: return config.errorLevel1Count;
        case Level::Tow: return config.errorLevel2Count;
        case Level::Three: return config.errorLevel3Count;
        case Level::Four: return config.errorLevel4Count;
        case Level::Booster: return config.errorBoosterCount;
    }
    return 0;
}

void NegetiveCountScript::increase() {
    ++numOfNegetives;
    showCount();
}

void NegetiveCountScript::increaseNegetiveLimit(Level level, bool anim) {
    increaseNegetiveLimit(amountOf(level), anim);
}

void NegetiveCountScript::decreaseNegetiveLimit(Level level, bool anim) {
    increaseNegetiveLimit(-static_cast<std::int64_t>(amountOf(level)), anim);
}

void NegetiveCountScript::increaseNegetiveLimit(std::int64_t count, bool anim) {
    // Kept in range: a configuration with huge amounts must not wrap the allowance around.
    const std::int64_t sum = numOfNegetivesLimited + count;
    numOfNegetivesLimited = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    showLimit();
    if (anim) playHighlight();
}

void NegetiveCountScript::resetNegetiveCount() {
    numOfNegetives = 0;
    numOfNegetivesLimited = amountOf(Level::One);
    showCount();
    showLimit();
    playHighlight();
}

void NegetiveCountScript::showCount() { showText(errorCountText, std::to_string(numOfNegetives)); }

void NegetiveCountScript::showLimit() { showText(errorMaxCountText, "/" + std::to_string(numOfNegetivesLimited)); }

void NegetiveCountScript::playHighlight() {
    if (animator != nullptr) animator->setTrigger("start");
}

}  // namespace beatfall
