#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace beatfall {

class Settings;

// How the desktop analytics clients keep and send events, from the build settings (each overridable with --set):
// "analyticsEnabled" (false or 0 turns both clients off: no files, no uploads), "analyticsUrl" (where batches go;
// empty keeps events on disk only), "analyticsMaxFileBytes" (the cap of each JSON Lines file before it rotates),
// "analyticsQueueMaxBytes" (the cap of each upload queue) and "analyticsBatchSize" (events a POST).
struct DesktopAnalyticsSettings {
    static constexpr const char* kEnabled = "analyticsEnabled";
    static constexpr const char* kUrl = "analyticsUrl";
    static constexpr const char* kMaxFileBytes = "analyticsMaxFileBytes";
    static constexpr const char* kQueueMaxBytes = "analyticsQueueMaxBytes";
    static constexpr const char* kBatchSize = "analyticsBatchSize";
    static constexpr const char* kFolderName = "analytics";

    bool enabled = true;
    std::string url;
    std::uint64_t maxFileBytes = 1024 * 1024;
    std::uint64_t queueMaxBytes = 8 * 1024 * 1024;
    std::size_t batchSize = 50;
    // "<data folder>/analytics"
    std::filesystem::path folder;

    // Values that are not numbers, or not positive, keep their defaults.
    static DesktopAnalyticsSettings from(const Settings& settings, const std::filesystem::path& dataDir);
};

}  // namespace beatfall
