/*
 * Binds HTTP routes to ScoreService calls: each handler pulls the arguments out of the path, query
 * or body, makes one service call and copies its ServiceAnswer into the response. The constructor
 * sets up the routes, after which a caller needs bind() and then serve(), which blocks until
 * stop(). httplib runs handlers on several threads, so they share service_ and addresses_ and keep
 * nothing of a request. What a handler throws ends in the exception handler as a 503.
 */
#include "server/ScoreHttpServer.h"

#include <httplib.h>

#include <charconv>
#include <chrono>

#include "engine/Log.h"
#include "server/RedisConnection.h"

namespace beatfall {
namespace {

// Accepts the parameter only when the whole text is one number that fits: "12" gives 12, while
// "12x", an empty text or an overflowing one gives the fallback. Negative numbers pass, so the
// service has to clamp what it receives.
std::int64_t numberOr(const httplib::Request& request, const char* name, std::int64_t fallback) {
    if (!request.has_param(name)) return fallback;
    const std::string text = request.get_param_value(name);
    std::int64_t value = fallback;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

// Whole minutes since the epoch, so second 119 is minute 1 and second 120 is minute 2. The wall
// clock is needed because servers sharing one store must arrive at the same window name.
std::int64_t currentMinute() {
    using namespace std::chrono;
    return duration_cast<minutes>(system_clock::now().time_since_epoch()).count();
}

void send(httplib::Response& response, const ServiceAnswer& answer) {
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType);
}

}  // namespace

ScoreHttpServer::ScoreHttpServer(ScoreService& service, ClientAddress addresses)
    : service_(service), addresses_(std::move(addresses)), http_(std::make_unique<httplib::Server>()) {
    route();
}

// Defined here because the header only forward-declares httplib::Server, and unique_ptr needs the
// complete type to delete it.
ScoreHttpServer::~ScoreHttpServer() = default;

void ScoreHttpServer::route() {
    // httplib reads a body whole before the handler runs: the cap keeps a huge one from being read at all.
    http_->set_payload_max_length(service_.limits().largestBody);
    // Answers are small and go at once: with Nagle's delay against the client's delayed ACK a request took ~80 ms.
    http_->set_tcp_nodelay(true);
    http_->Post("/v1/submissions", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string address = addresses_.of(request.remote_addr, request.get_header_value("X-Forwarded-For"));
        send(response, service_.submit(request.body, address, currentMinute()));
    });
    http_->Get(R"(/v1/boards/([a-z0-9:]+)/top)", [this](const httplib::Request& request, httplib::Response& response) {
        send(response, service_.top(request.matches[1].str(), numberOr(request, "n", 10)));
    });
    http_->Get(R"(/v1/boards/([a-z0-9:]+)/around/([0-9a-fA-F]+))", [this](const httplib::Request& request,
                                                                          httplib::Response& response) {
        send(response, service_.around(request.matches[1].str(), request.matches[2].str(), numberOr(request, "n", 5)));
    });
    // At most 18 digits, so the largest id is 999999999999999999, which fits in 64 bits and cannot
    // make std::stoll throw.
    http_->Get(R"(/v1/songs/([0-9]{1,18})/replays/([0-9a-fA-F]+))",
               [this](const httplib::Request& request, httplib::Response& response) {
                   send(response, service_.bestReplay(std::stoll(request.matches[1].str()), request.matches[2].str()));
               });
    http_->Get("/v1/refusals",
               [this](const httplib::Request&, httplib::Response& response) { send(response, service_.refusals()); });
    // Redis gone: the request is answered as unavailable, so the game keeps its submission and tries again.
    http_->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
        std::string why = "internal error";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            why = exception.what();
        }
        // The exception's own text goes to the log alone; the client gets a fixed message.
        Log::error("scores: ", why);
        response.status = 503;
        response.set_content(R"({"refused":"unavailable","message":"the score store cannot be reached"})",
                             "application/json");
    });
    // A body over the cap never reaches the service: count it here.
    http_->set_error_handler([this](const httplib::Request&, httplib::Response& response) {
        // httplib also comes here for other answers of 400 and above, so the status test leaves
        // the bodies of the service's refusals as they are.
        if (response.status == 413) {
            // Counting needs the store; when that fails, the client must still get its 413.
            try {
                service_.countTooLarge();
            } catch (const StoreUnavailable& error) {
                Log::error("scores: ", error.what());
            }
            response.set_content(R"({"refused":"too-large","message":"the submission is too large"})",
                                 "application/json");
        }
    });
}

bool ScoreHttpServer::bind(const std::string& host, int& port) {
    // On failure `port` no longer holds the 0 that was asked for, so a retry must set it again.
    if (port == 0) {
        port = http_->bind_to_any_port(host);
        return port > 0;
    }
    return http_->bind_to_port(host, port);
}

void ScoreHttpServer::serve() { http_->listen_after_bind(); }

// To be called from another thread, since serve() holds its own.
void ScoreHttpServer::stop() { http_->stop(); }

}  // namespace beatfall
