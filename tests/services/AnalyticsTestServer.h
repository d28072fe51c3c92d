#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace beatfall::testing {

// A real analytics server on 127.0.0.1 at a chosen port, started late so that the client first meets a refused
// connection. Each POST to /events is answered by the current answer function; the events of every batch it
// acknowledged (within what it was sent) are kept in arrival order.
class AnalyticsTestServer {
public:
    // status and body of an answer to one batch of `events` events
    using Answer = std::function<std::pair<int, std::string>(std::size_t events)>;

    explicit AnalyticsTestServer(int port) : port_(port) {
        server_.set_keep_alive_timeout(1);
        server_.Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
            const auto batch = nlohmann::json::parse(req.body, nullptr, false);
            const std::size_t count = batch.is_object() && batch.contains("events") ? batch["events"].size() : 0;
            std::lock_guard lock(mutex_);
            ++batches_;
            const auto [status, body] = answer_ ? answer_(count) : std::pair<int, std::string>{500, "no answer set"};
            res.status = status;
            res.set_content(body, "application/json");
            const auto accepted = nlohmann::json::parse(body, nullptr, false);
            if (status == 200 && accepted.is_object() && accepted.contains("accepted")) {
                // An answer that claims more than it was sent is a lie the client refuses: nothing counts as kept.
                const std::size_t kept = accepted["accepted"].get<std::size_t>();
                for (std::size_t i = 0; i < kept && kept <= count; ++i) kept_.push_back(batch["events"][i]);
            }
        });
    }
    ~AnalyticsTestServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    AnalyticsTestServer(const AnalyticsTestServer&) = delete;
    AnalyticsTestServer& operator=(const AnalyticsTestServer&) = delete;

    void setAnswer(Answer answer) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
    }
    static Answer acceptAll() {
        return [](std::size_t events) {
            return std::pair<int, std::string>{200, R"({"accepted":)" + std::to_string(events) + "}"};
        };
    }

    bool start() {
        if (!server_.bind_to_port("127.0.0.1", port_)) return false;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int wait = 0; wait < 1000 && !server_.is_running(); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return server_.is_running();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }

    std::vector<nlohmann::json> kept() const {
        std::lock_guard lock(mutex_);
        return kept_;
    }
    int batches() const {
        std::lock_guard lock(mutex_);
        return batches_;
    }

private:
    int port_;
    httplib::Server server_;
    std::thread thread_;
    mutable std::mutex mutex_;
    Answer answer_;
    std::vector<nlohmann::json> kept_;
    int batches_ = 0;
};

}  // namespace beatfall::testing
