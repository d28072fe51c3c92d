/*
 * Maps bound keys to finger presses at fixed screen points. The bindings and the held flags are
 * parallel lists, and a key's place in them also makes its finger id, so the two change together
 * and only after old fingers are lifted.
 */
#include "engine/sdl/SdlKeyboardFingers.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Log.h"

namespace beatfall {

void SdlKeyboardFingers::setBindings(const std::vector<KeyPointBinding>& bindings,
                                     const std::vector<Vec2>& screenPositions, Input& input) {
    // The lifts need the old places and points, so they go before the list is cleared.
    releaseAll(input);
    bindings_.clear();
    for (std::size_t i = 0; i < bindings.size() && i < screenPositions.size(); ++i) {
        const SDL_Scancode key = SDL_GetScancodeFromName(bindings[i].key.c_str());
        if (key == SDL_SCANCODE_UNKNOWN) {
            Log::warning("\"", bindings[i].key, "\" is not a key");
            continue;
        }
        if (bindingOf(key) >= 0) continue;
        // Places count only the bindings kept: after D, an unknown name and F, F is at place 1 and
        // its finger is 1001.
        bindings_.push_back({key, screenPositions[i]});
    }
    held_.assign(bindings_.size(), false);
}

int SdlKeyboardFingers::bindingOf(SDL_Scancode key) const {
    auto found = std::find_if(bindings_.begin(), bindings_.end(),
                              [&](const ScreenBinding& binding) { return binding.key == key; });
    return found == bindings_.end() ? -1 : static_cast<int>(found - bindings_.begin());
}

bool SdlKeyboardFingers::keyDown(SDL_Scancode key, bool repeat, Input& input, double at) {
    const int place = bindingOf(key);
    if (place < 0) return false;
    const auto index = static_cast<std::size_t>(place);
    // A repeat still counts as handled, so the caller does not pass a bound key on by name.
    if (repeat || held_[index]) return true;
    held_[index] = true;
    input.fingerDown(kFirstFingerId + place, bindings_[index].screenPosition, at);
    return true;
}

bool SdlKeyboardFingers::keyUp(SDL_Scancode key, Input& input, double at) {
    const int place = bindingOf(key);
    if (place < 0) return false;
    const auto index = static_cast<std::size_t>(place);
    // After releaseAll the real key-up finds the flag down and sends no second lift.
    if (held_[index]) input.fingerUp(kFirstFingerId + place, bindings_[index].screenPosition, at);
    held_[index] = false;
    return true;
}

void SdlKeyboardFingers::releaseAll(Input& input) {
    for (std::size_t place = 0; place < held_.size(); ++place) {
        if (held_[place]) input.fingerUp(kFirstFingerId + static_cast<int>(place), bindings_[place].screenPosition);
        held_[place] = false;
    }
}

}  // namespace beatfall
