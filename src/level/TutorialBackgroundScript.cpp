#include "level/TutorialBackgroundScript.h"

#include "engine/Node.h"
#include "engine/runtime/Engine.h"

namespace beatfall {

void TutorialBackgroundScript::start() { node().scale = engine().canvas().area(); }

void TutorialBackgroundScript::showFirstHint() { show(kFirstHint); }

void TutorialBackgroundScript::showSecondHint() { show(kSecondHint); }

void TutorialBackgroundScript::show(const char* text) {
    if (hintText != nullptr && hintText->label) hintText->label->text = text;
    (canvasRectTransform != nullptr ? *canvasRectTransform : node()).setActive(true);
}

void TutorialBackgroundScript::hide() {
    (canvasRectTransform != nullptr ? *canvasRectTransform : node()).setActive(false);
}

bool TutorialBackgroundScript::isShowing() const {
    return (canvasRectTransform != nullptr ? *canvasRectTransform : node()).activeInHierarchy();
}

}  // namespace beatfall
