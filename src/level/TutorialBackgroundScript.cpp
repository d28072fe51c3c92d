#include "level/TutorialBackgroundScript.h"

#include "engine/Node.h"
#include "engine/runtime/Engine.h"
#include "game/PlayerTexts.h"

namespace beatfall {

void TutorialBackgroundScript::start() { node().scale = engine().canvas().area(); }

void TutorialBackgroundScript::showFirstHint() { show(kFirstHint); }

void TutorialBackgroundScript::showSecondHint() { show(kSecondHint); }

void TutorialBackgroundScript::show(const char* text) {
    // The hints are kept as the game's texts were written, with Arabic yehs ("وقتي", "روي", "دايره", "ريتم",
    // "کنيد"); they are shown with the Persian yeh, which is how a Persian reader spells these words.
    if (hintText != nullptr && hintText->label) hintText->label->text = PlayerTexts::withPersianYeh(text);
    (canvasRectTransform != nullptr ? *canvasRectTransform : node()).setActive(true);
}

void TutorialBackgroundScript::hide() {
    (canvasRectTransform != nullptr ? *canvasRectTransform : node()).setActive(false);
}

bool TutorialBackgroundScript::isShowing() const {
    return (canvasRectTransform != nullptr ? *canvasRectTransform : node()).activeInHierarchy();
}

}  // namespace beatfall
