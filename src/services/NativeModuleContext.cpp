/*
 * Pairs the given data folder with the cipher key text from the settings, without checking either.
 */
#include "services/NativeModuleContext.h"

#include <utility>

#include "engine/Settings.h"

namespace beatfall {

NativeModuleContext NativeModuleContext::fromSettings(const Settings& settings, std::filesystem::path dataDir) {
    return NativeModuleContext{std::move(dataDir), settings.text(kCipherKeySetting)};
}

}  // namespace beatfall
