/*
 * Reads the analytics settings over the defaults of the struct, so a missing or unusable number
 * leaves its default in place.
 */
#include "services/DesktopAnalyticsSettings.h"

#include "engine/Settings.h"

namespace beatfall {
namespace {

// Accepts 1 up to but not including 1e15 and drops the fraction: 2.9 gives 2, while 0.5 and NaN
// give the fallback. The upper bound keeps the cast within range.
std::uint64_t positive(const Settings& settings, const char* key, std::uint64_t fallback) {
    const double value = settings.number(key, static_cast<double>(fallback));
    return value >= 1 && value < 1e15 ? static_cast<std::uint64_t>(value) : fallback;
}

}  // namespace

DesktopAnalyticsSettings DesktopAnalyticsSettings::from(const Settings& settings,
                                                        const std::filesystem::path& dataDir) {
    DesktopAnalyticsSettings result;
    const std::string enabled = settings.text(kEnabled, "true");
    // The match is exact; any other text leaves analytics on.
    result.enabled = enabled != "false" && enabled != "0";
    result.url = settings.text(kUrl);
    result.maxFileBytes = positive(settings, kMaxFileBytes, result.maxFileBytes);
    result.queueMaxBytes = positive(settings, kQueueMaxBytes, result.queueMaxBytes);
    result.batchSize = static_cast<std::size_t>(positive(settings, kBatchSize, result.batchSize));
    result.folder = dataDir / kFolderName;
    return result;
}

}  // namespace beatfall
