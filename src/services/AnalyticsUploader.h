#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/net/WebRequest.h"
#include "engine/net/WebTimeouts.h"
#include "services/AnalyticsOutbox.h"

namespace beatfall {

class WebClient;
struct WebResult;

// Sends the events of an outbox to the analytics server in batches, one at a time, through the engine's web client.
// A batch is an HTTP POST of {"client": name, "events": [event, ...]}; the server answers 2xx with
// {"accepted": n} for the first n events it kept, and only those leave the outbox. A refused connection, an error
// status, a time-out or an answer that does not say what was kept sends the batch again later, waiting twice as
// long after each failure (up to a ceiling), and at once again after a success.
class AnalyticsUploader {
public:
    struct Options {
        std::string url;
        std::string client;
        std::size_t batchSize = 50;
        double firstRetrySeconds = 1;
        double maxRetrySeconds = 60;
        WebTimeouts timeouts{std::chrono::seconds(5), std::chrono::seconds(20)};
    };

    AnalyticsUploader(WebClient& web, AnalyticsOutbox& outbox, Options options);
    // A batch still on its way is cancelled: its events stay in the outbox.
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    // Takes in the answer to the batch on its way, or starts the next batch when one is due. Main thread, once a
    // frame, after the web client's poll; `nowSeconds` is any steady clock.
    void tick(double nowSeconds);

    bool sending() const { return request_.valid() && !request_.isDone(); }
    std::uint64_t acknowledgedEvents() const { return acknowledged_; }
    int failuresInARow() const { return failures_; }
    double nextAttemptAt() const { return nextAttempt_; }

private:
    void send(double nowSeconds);
    void takeAnswer(const WebResult& result, double nowSeconds);
    // How many events the answer says the server kept; -1 when it does not say.
    long acceptedIn(const WebResult& result) const;
    void failed(const std::string& why, double nowSeconds);

    WebClient& web_;
    AnalyticsOutbox& outbox_;
    Options options_;
    WebRequest request_;
    AnalyticsOutbox::Batch batch_;
    double nextAttempt_ = 0;
    int failures_ = 0;
    std::uint64_t acknowledged_ = 0;
};

}  // namespace beatfall
