#pragma once

#include <string>
#include <string_view>

#include "services/NativeModuleContext.h"

namespace beatfall {

// The bridge to the app's native module: the private folder for cached content and the level cipher. Class-wide,
// as the game calls it, over a context that the engine installs at start-up and each test swaps for its own.
class AndroidCaller {
public:
    static constexpr const char* kInternalFolderName = "internal";

    // Installs a context and returns the one it replaces.
    static NativeModuleContext setContext(NativeModuleContext context);
    static NativeModuleContext context();

    // Installs a context for the life of the scope, then puts the previous one back.
    class ScopedContext {
    public:
        explicit ScopedContext(NativeModuleContext context);
        ~ScopedContext();
        ScopedContext(const ScopedContext&) = delete;
        ScopedContext& operator=(const ScopedContext&) = delete;

    private:
        NativeModuleContext previous_;
    };

    // The absolute path of "<data folder>/internal", made when missing and kept readable by this user only (mode
    // 0700, narrowed if it was wider). The same path on every call and every run. Throws NativeModuleError when no
    // data folder is set or the folder cannot be made private.
    static std::string getInternalPath();
    // The level cipher under the key of the context. Both throw CipherKeyError for a missing or malformed key;
    // decrypt throws CipherError for text it cannot trust, and never returns part of one.
    static std::string encrypt(std::string_view input);
    static std::string decrypt(std::string_view input);
};

}  // namespace beatfall
