#include "level/ProgressCircleScript.h"

#include "engine/Node.h"
#include "level/CircleScript.h"

namespace beatfall {

ProgressCircleScript::~ProgressCircleScript() {
    if (holder != nullptr) holder->forget(this);
}

void ProgressCircleScript::setPercent(const std::string& percentText) {
    if (text != nullptr && text->label) text->label->text = percentText;
}

void ProgressCircleScript::fadeoutAndDetroy() {
    if (animator != nullptr) animator->setTrigger(kFadeOutTrigger);
    startSequence(destroyAfterFade());
}

Sequence ProgressCircleScript::destroyAfterFade() {
    co_await wait(kFadeOutSeconds);
    node().destroy();
}

}  // namespace beatfall
