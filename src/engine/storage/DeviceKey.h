#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>

namespace beatfall {

// The secret that ties the player's preferences to this device: 32 random bytes in their own file in the data
// folder, readable and writable by the player's user only. The bytes are wiped from memory when the key dies.
class DeviceKey {
public:
    static constexpr std::size_t kSize = 32;
    static constexpr const char* kFileName = "device.key";

    // Reads "<folder>/device.key", creating it when missing. An unusable key file (wrong size, or not a regular
    // file) is set aside as "device.key.invalid-<millis>" with a Log::error and a new key made. A key file that
    // others could read is restricted to the user, with a warning. Throws PreferenceStoreError, changing nothing,
    // when the key file exists but cannot be opened or read (no permission, an I/O error), and when no key file
    // can be created.
    static DeviceKey loadOrCreate(const std::filesystem::path& folder);

    ~DeviceKey();
    DeviceKey(DeviceKey&& other) noexcept;
    DeviceKey& operator=(DeviceKey&&) = delete;
    DeviceKey(const DeviceKey&) = delete;
    DeviceKey& operator=(const DeviceKey&) = delete;

    std::span<const unsigned char, kSize> bytes() const { return bytes_; }

private:
    using Bytes = std::array<unsigned char, kSize>;
    explicit DeviceKey(const Bytes& bytes);

    // The key, or nothing when the file is missing; throws UnusableKeyFile for a file of the wrong size or type and
    // PreferenceStoreError for one that cannot be read.
    static std::optional<Bytes> read(const std::filesystem::path& file);
    // Writes a fresh key under `file`; returns false when another process created the file first.
    static bool create(const std::filesystem::path& file, const Bytes& bytes);

    Bytes bytes_{};
};

}  // namespace beatfall
