#include "services/AnalyticsRecorder.h"

namespace beatfall {

AnalyticsRecorder::AnalyticsRecorder(const DesktopAnalyticsSettings& settings, const std::string& client,
                                     WebClient& web, Clock clock)
    : journal_(settings.folder / (client + ".jsonl"), settings.maxFileBytes), clock_(std::move(clock)) {
    if (settings.url.empty()) return;
    outbox_.emplace(settings.folder / (client + ".outbox.jsonl"), settings.queueMaxBytes);
    uploader_ = std::make_unique<AnalyticsUploader>(
        web, *outbox_,
        AnalyticsUploader::Options{.url = settings.url, .client = client, .batchSize = settings.batchSize});
}

void AnalyticsRecorder::record(std::string_view name, const nlohmann::ordered_json& parameters) {
    nlohmann::ordered_json line;
    line["time"] = clock_();
    line["name"] = name;
    line["parameters"] = parameters.is_object() ? parameters : nlohmann::ordered_json::object();
    write(line);
}

void AnalyticsRecorder::recordProperty(std::string_view name, std::string_view value) {
    nlohmann::ordered_json line;
    line["time"] = clock_();
    line["property"] = name;
    line["value"] = value;
    write(line);
}

// The queue first: an event that reached the local file is then never missing from the server.
void AnalyticsRecorder::write(const nlohmann::ordered_json& line) {
    // Text that is not UTF-8 is replaced rather than failing the event.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (outbox_) outbox_->append(text);
    journal_.append(text);
}

void AnalyticsRecorder::tick(double nowSeconds) {
    if (uploader_) uploader_->tick(nowSeconds);
}

}  // namespace beatfall
