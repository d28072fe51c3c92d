#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "services/AnalyticsOutbox.h"
#include "services/AnalyticsUploader.h"
#include "services/DesktopAnalyticsSettings.h"
#include "services/JsonLinesJournal.h"

namespace beatfall {

class WebClient;

// Where one desktop analytics client puts its events: a line of JSON each,
// {"time": ms since 1970, "name": ..., "parameters": {...in the order given}}, in "<client>.jsonl" under the
// analytics folder; and, when an address is set, first into "<client>.outbox.jsonl", which its uploader empties
// into the server as the server acknowledges the events.
class AnalyticsRecorder {
public:
    using Clock = std::function<std::int64_t()>;

    AnalyticsRecorder(const DesktopAnalyticsSettings& settings, const std::string& client, WebClient& web, Clock clock);

    void record(std::string_view name, const nlohmann::ordered_json& parameters);
    // A user property, kept in the file beside the events: {"time", "property", "value"}.
    void recordProperty(std::string_view name, std::string_view value);
    void tick(double nowSeconds);

    const JsonLinesJournal& journal() const { return journal_; }
    const AnalyticsOutbox* outbox() const { return outbox_ ? &*outbox_ : nullptr; }
    const AnalyticsUploader* uploader() const { return uploader_.get(); }

private:
    void write(const nlohmann::ordered_json& line);

    JsonLinesJournal journal_;
    std::optional<AnalyticsOutbox> outbox_;
    std::unique_ptr<AnalyticsUploader> uploader_;
    Clock clock_;
};

}  // namespace beatfall
