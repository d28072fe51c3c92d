#include "engine/sdl/SdlKeyboardFingers.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace beatfall {
namespace {

const char* const kDefaultKeys[] = {"DFJK", "SDFJK", "SDFJKL"};

}  // namespace

SdlKeyboardFingers::SdlKeyboardFingers(const Settings& settings) {
    for (int lanes = kMinLanes; lanes <= kMaxLanes; ++lanes) {
        const std::string name = "laneKeys" + std::to_string(lanes);
        std::vector<SDL_Scancode> keys = parseKeys(settings.text(name, kDefaultKeys[lanes - kMinLanes]), name);
        if (static_cast<int>(keys.size()) != lanes) {
            Log::warning("setting ", name, " needs ", lanes, " different keys; using ",
                         kDefaultKeys[lanes - kMinLanes]);
            keys = parseKeys(kDefaultKeys[lanes - kMinLanes], name);
        }
        keys_.at(static_cast<std::size_t>(lanes)) = std::move(keys);
    }
}

std::vector<SDL_Scancode> SdlKeyboardFingers::parseKeys(const std::string& letters, const std::string& settingName) {
    std::vector<SDL_Scancode> keys;
    for (char letter : letters) {
        if (letter == ' ' || letter == ',') continue;
        const SDL_Scancode key = SDL_GetScancodeFromName(std::string(1, letter).c_str());
        if (key == SDL_SCANCODE_UNKNOWN) {
            Log::warning("setting ", settingName, ": \"", std::string(1, letter), "\" is not a key");
            continue;
        }
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) return {};
        keys.push_back(key);
    }
    return keys;
}

const std::vector<SDL_Scancode>& SdlKeyboardFingers::keysFor(int lanes) const {
    static const std::vector<SDL_Scancode> none;
    if (lanes < kMinLanes || lanes > kMaxLanes) return none;
    return keys_.at(static_cast<std::size_t>(lanes));
}

void SdlKeyboardFingers::setLanes(std::vector<Vec2> screenPositions, Input& input) {
    releaseAll(input);
    lanes_ = std::move(screenPositions);
    held_.assign(lanes_.size(), false);
}

int SdlKeyboardFingers::laneOf(SDL_Scancode key) const {
    const std::vector<SDL_Scancode>& keys = keysFor(laneCount());
    auto found = std::find(keys.begin(), keys.end(), key);
    return found == keys.end() ? -1 : static_cast<int>(found - keys.begin());
}

bool SdlKeyboardFingers::keyDown(SDL_Scancode key, bool repeat, Input& input) {
    const int lane = laneOf(key);
    if (lane < 0) return false;
    const auto index = static_cast<std::size_t>(lane);
    if (repeat || held_[index]) return true;
    held_[index] = true;
    input.fingerDown(kFirstFingerId + lane, lanes_[index]);
    return true;
}

bool SdlKeyboardFingers::keyUp(SDL_Scancode key, Input& input) {
    const int lane = laneOf(key);
    if (lane < 0) return false;
    const auto index = static_cast<std::size_t>(lane);
    if (held_[index]) input.fingerUp(kFirstFingerId + lane, lanes_[index]);
    held_[index] = false;
    return true;
}

void SdlKeyboardFingers::releaseAll(Input& input) {
    for (std::size_t lane = 0; lane < held_.size(); ++lane) {
        if (held_[lane]) input.fingerUp(kFirstFingerId + static_cast<int>(lane), lanes_[lane]);
        held_[lane] = false;
    }
}

}  // namespace beatfall
