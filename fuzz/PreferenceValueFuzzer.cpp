// Preference values lie sealed in prefs.db, a file anyone with the device can edit. The first byte picks the case:
//   0: the rest is a stored row (name, sealed bytes) made by hand: it must never open;
//   1: the rest is a name and a value sealed by us: it opens as itself, and not under another name or once damaged;
//   2: the rest is a name and a payload sealed by us and stored in a real database: the store reads it as the int or
//      string it holds, or as the fallback when its form is unknown, exactly as the store's reads promise.
#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "FuzzSupport.h"
#include "engine/storage/DeviceKey.h"
#include "engine/storage/PreferenceCipher.h"
#include "engine/storage/PreferenceDatabase.h"
#include "engine/storage/PreferenceStore.h"

using beatfall::DeviceKey;
using beatfall::PreferenceCipher;
using beatfall::PreferenceDatabase;
using beatfall::PreferenceStore;
namespace fuzz = beatfall::fuzz;

namespace {

constexpr std::size_t kLongestName = 40;
constexpr std::size_t kSealOverhead = 24 + 16;  // nonce and tag
constexpr int kIntFallback = -7;
constexpr std::string_view kStringFallback = "fallback";

// Every planted row is committed with a sync, so a memory-backed folder keeps the executions fast.
std::string temporaryBase() {
    if (const char* chosen = std::getenv("TMPDIR"); chosen && *chosen) return chosen;
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : "/tmp";
}

// One data folder for the whole run: the store (with its own device key) and a second connection that plants rows.
struct Rig {
    std::filesystem::path folder;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<PreferenceCipher> cipher;
    std::unique_ptr<PreferenceDatabase> planter;

    Rig() {
        std::string pattern = temporaryBase() + "/beatfall-fuzz-prefs-XXXXXX";
        if (!::mkdtemp(pattern.data())) fuzz::fail("cannot make a temporary data folder");
        folder = pattern;
        store = std::make_unique<PreferenceStore>(folder);
        cipher = std::make_unique<PreferenceCipher>(DeviceKey::loadOrCreate(folder).bytes());
        // The store has adopted the database already: nothing of it is ever set aside by the planter.
        planter = std::make_unique<PreferenceDatabase>(store->databaseFile(), [](auto, auto) { return true; });
    }
    ~Rig() {
        planter.reset();
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Rig& rig() {
    static Rig instance;
    return instance;
}

struct Parts {
    std::string_view name;
    std::span<const unsigned char> rest;
};

Parts split(std::span<const unsigned char> input) {
    if (input.empty()) return {};
    const std::size_t length = std::min<std::size_t>(input[0] % (kLongestName + 1), input.size() - 1);
    const auto name = input.subspan(1, length);
    return {{reinterpret_cast<const char*>(name.data()), name.size()}, input.subspan(1 + length)};
}

bool equal(const std::optional<std::vector<unsigned char>>& opened, std::span<const unsigned char> expected) {
    return opened && std::equal(opened->begin(), opened->end(), expected.begin(), expected.end());
}

void forgedRowNeverOpens(const Parts& parts) {
    const PreferenceCipher& cipher = *rig().cipher;
    fuzz::check(!cipher.open(cipher.keyHash(parts.name), parts.rest), "a row made without the key opened");
    fuzz::check(!cipher.openNamed(parts.name, parts.rest), "a row made without the key opened by name");
}

void sealedValueOpensOnlyAsItself(const Parts& parts) {
    const PreferenceCipher& cipher = *rig().cipher;
    const PreferenceCipher::KeyHash row = cipher.keyHash(parts.name);
    std::vector<unsigned char> sealed = cipher.seal(row, parts.rest);
    fuzz::check(sealed.size() == parts.rest.size() + kSealOverhead, "sealing adds nonce and tag only");
    fuzz::check(equal(cipher.open(row, sealed), parts.rest), "a sealed value opens as itself");
    const std::string otherName = std::string(parts.name) + "'";
    fuzz::check(!cipher.open(cipher.keyHash(otherName), sealed), "a value moved to another key's row does not open");
    fuzz::check(!cipher.open(row, std::span(sealed).first(sealed.size() - 1)), "a cut value does not open");
    const std::size_t where = parts.rest.empty() ? 0 : parts.rest[0] % sealed.size();
    sealed[where] ^= 0x01;
    fuzz::check(!cipher.open(row, sealed), "a changed value does not open");
}

int intOf(std::span<const unsigned char> bytes) {
    return static_cast<int>(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
                            std::uint32_t{bytes[3]} << 24);
}

void storedPayloadReadsAsItsForm(const Parts& parts) {
    Rig& r = rig();
    const PreferenceCipher::KeyHash row = r.cipher->keyHash(parts.name);
    const std::vector<unsigned char> sealed = r.cipher->seal(row, parts.rest);
    if (r.planter->write(row, sealed) != SQLITE_DONE) fuzz::fail("cannot plant a row");
    const bool isInt = parts.rest.size() == 5 && parts.rest[0] == 1;
    const bool isString = !parts.rest.empty() && parts.rest[0] == 2;
    const int readInt = r.store->getInt(parts.name, kIntFallback);
    const std::string readString = r.store->getString(parts.name, kStringFallback);
    fuzz::check(r.store->hasKey(parts.name) == (isInt || isString), "only a known form counts as present");
    fuzz::check(readInt == (isInt ? intOf(parts.rest.subspan(1)) : kIntFallback), "an int reads as stored");
    const std::string expected =
        isString ? std::string(parts.rest.begin() + 1, parts.rest.end()) : std::string(kStringFallback);
    fuzz::check(readString == expected, "a string reads as stored");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    rig();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Parts parts = split(fuzz::bytesOf(data + 1, size - 1));
    switch (data[0] % 3) {
        case 0: forgedRowNeverOpens(parts); break;
        case 1: sealedValueOpensOnlyAsItself(parts); break;
        default: storedPayloadReadsAsItsForm(parts); break;
    }
    return 0;
}
