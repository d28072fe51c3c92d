/*
 * Drives a small send loop from the frame tick: read a batch from the outbox, post it, wait, then
 * acknowledge what the server kept or back off. The batch stays in a member from the send to its
 * answer, because the acknowledgement is matched against it. One timestamp holds back the next
 * send, both after a success and after a failure.
 */
#include "services/AnalyticsUploader.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/net/WebClient.h"

namespace beatfall {

AnalyticsUploader::AnalyticsUploader(WebClient& web, AnalyticsOutbox& outbox, Options options)
    : web_(web), outbox_(outbox), options_(std::move(options)) {
    // A batch size of 0 would make every peek empty, and nothing would ever be sent.
    options_.batchSize = std::max<std::size_t>(options_.batchSize, 1);
}

AnalyticsUploader::~AnalyticsUploader() { request_.cancel(); }

void AnalyticsUploader::tick(double nowSeconds) {
    if (request_.valid()) {
        if (!request_.isDone()) return;
        const WebResult result = request_.result();
        // Cleared before the answer is handled, so that this same tick can already start the next
        // batch after a success.
        request_ = WebRequest();
        takeAnswer(result, nowSeconds);
    }
    if (nowSeconds >= nextAttempt_) send(nowSeconds);
}

void AnalyticsUploader::send(double nowSeconds) {
    batch_ = outbox_.peek(options_.batchSize);
    if (batch_.events.empty()) return;
    // The client name is dumped as JSON to get its quotes and escapes; the events are JSON text
    // already and are joined unchanged.
    std::string body = R"({"client":)" + nlohmann::json(options_.client).dump() + R"(,"events":[)";
    for (std::size_t i = 0; i < batch_.events.size(); ++i) {
        if (i > 0) body += ',';
        body += batch_.events[i];
    }
    body += "]}";
    request_ = web_.post(options_.url, std::move(body), "application/json", options_.timeouts);
    // Until the answer comes, no second batch starts.
    nextAttempt_ = nowSeconds;
}

long AnalyticsUploader::acceptedIn(const WebResult& result) const {
    const auto answer = nlohmann::json::parse(result.body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object() || !answer.contains("accepted")) return -1;
    const auto& accepted = answer["accepted"];
    if (!accepted.is_number_integer()) return -1;
    const auto count = accepted.get<long long>();
    // A count beyond the batch is treated as no answer, so the total of acknowledged events cannot
    // grow by more than was sent.
    if (count < 0 || count > static_cast<long long>(batch_.events.size())) return -1;
    return static_cast<long>(count);
}

void AnalyticsUploader::takeAnswer(const WebResult& result, double nowSeconds) {
    if (!result.ok()) return failed(result.error, nowSeconds);
    const long accepted = acceptedIn(result);
    if (accepted < 0) return failed("the server's answer does not say which events it kept", nowSeconds);
    if (accepted == 0) return failed("the server kept none of the events", nowSeconds);
    // Even when the file cannot be rewritten the server has them: a resend is a duplicate, never a loss.
    outbox_.acknowledge(batch_, static_cast<std::size_t>(accepted));
    acknowledged_ += static_cast<std::uint64_t>(accepted);
    failures_ = 0;
    nextAttempt_ = nowSeconds;
}

void AnalyticsUploader::failed(const std::string& why, double nowSeconds) {
    ++failures_;
    // With the defaults the waits are 1, 2, 4, 8, 16, 32 and then 60 seconds, as the seventh would
    // be 64. The exponent stops at 30 to keep the power finite however long the failures go on.
    const double wait =
        std::min(options_.maxRetrySeconds, options_.firstRetrySeconds * std::pow(2.0, std::min(failures_ - 1, 30)));
    nextAttempt_ = nowSeconds + wait;
    Log::warning("analytics events for ", options_.client, " not sent (", batch_.events.size(),
                 " waiting in the queue, next try in ", wait, " s): ", why);
}

}  // namespace beatfall
