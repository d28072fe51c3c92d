/*
 * Serves the private folder and the level cipher from one process-wide context guarded by a mutex.
 * Callers take a copy of the context under the lock and do the file or cipher work after releasing
 * it. The folder path goes through three steps in order: resolve the data folder, create the
 * private one inside it, then check and narrow its mode. A step that fails throws, so no path is
 * returned for a folder that did not pass.
 */
#include "services/AndroidCaller.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "services/LevelCipher.h"
#include "services/NativeModuleError.h"

namespace beatfall {
namespace {

constexpr mode_t kPrivateFolderMode = S_IRWXU;

// A function-local static is made on first use, so a call during another file's static
// initialisation still finds it ready.
std::mutex& contextMutex() {
    static std::mutex mutex;
    return mutex;
}

NativeModuleContext& installedContext() {
    static NativeModuleContext context;
    return context;
}

std::string folderFault(const std::filesystem::path& folder, std::string_view what) {
    return "native module: private folder " + folder.string() + " " + std::string(what);
}

void createFolder(const std::filesystem::path& folder) {
    // EEXIST also covers a plain file or a link of that name; makePrivate() has to run next to
    // turn those down.
    if (::mkdir(folder.c_str(), kPrivateFolderMode) == 0 || errno == EEXIST) return;
    throw NativeModuleError(folderFault(folder, std::string("cannot be created: ") + std::strerror(errno)));
}

// lstat, not stat: a link planted in place of the folder must not send the game's files elsewhere.
void makePrivate(const std::filesystem::path& folder) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) {
        throw NativeModuleError(folderFault(folder, std::string("cannot be inspected: ") + std::strerror(errno)));
    }
    if (!S_ISDIR(status.st_mode)) throw NativeModuleError(folderFault(folder, "exists but is not a folder"));
    // The mask keeps the set-id and sticky bits too, so a folder with any of them is also reset to
    // 0700.
    const mode_t permissions = status.st_mode & 07777;
    if (permissions == kPrivateFolderMode) return;
    // For 0755 the group and other bits leave 0055, which logs the warning; 0500 leaves 0 and is
    // corrected silently.
    if ((permissions & (S_IRWXG | S_IRWXO)) != 0) {
        Log::warning(folderFault(folder, "was open to other users; restricting it"));
    }
    if (::chmod(folder.c_str(), kPrivateFolderMode) != 0) {
        throw NativeModuleError(folderFault(folder, std::string("cannot be made private: ") + std::strerror(errno)));
    }
}

std::filesystem::path privateFolderUnder(const std::filesystem::path& dataDir) {
    if (dataDir.empty()) throw NativeModuleError("native module: no data folder is set");
    std::error_code error;
    // Made absolute so that the returned path does not depend on a later change of the working
    // directory.
    const std::filesystem::path absoluteDataDir = std::filesystem::absolute(dataDir, error).lexically_normal();
    if (!error) std::filesystem::create_directories(absoluteDataDir, error);
    if (error) {
        throw NativeModuleError("native module: data folder " + dataDir.string() +
                                " cannot be made: " + error.message());
    }
    return absoluteDataDir / AndroidCaller::kInternalFolderName;
}

// Built anew on each call, so a context swapped in between takes effect at once.
LevelCipher currentCipher() { return LevelCipher::fromBase64Key(AndroidCaller::context().cipherKeyBase64); }

}  // namespace

NativeModuleContext AndroidCaller::setContext(NativeModuleContext context) {
    std::lock_guard lock(contextMutex());
    return std::exchange(installedContext(), std::move(context));
}

NativeModuleContext AndroidCaller::context() {
    std::lock_guard lock(contextMutex());
    return installedContext();
}

AndroidCaller::ScopedContext::ScopedContext(NativeModuleContext context)
    : previous_(AndroidCaller::setContext(std::move(context))) {}

// Nested scopes must end in reverse order, or an outer context would be put back over one still in
// use.
AndroidCaller::ScopedContext::~ScopedContext() { AndroidCaller::setContext(std::move(previous_)); }

std::string AndroidCaller::getInternalPath() {
    const std::filesystem::path folder = privateFolderUnder(context().dataDir);
    createFolder(folder);
    makePrivate(folder);
    return folder.string();
}

std::string AndroidCaller::encrypt(std::string_view input) { return currentCipher().encrypt(input); }

std::string AndroidCaller::decrypt(std::string_view input) { return currentCipher().decrypt(input); }

}  // namespace beatfall
