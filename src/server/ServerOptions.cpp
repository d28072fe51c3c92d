/*
 * Turns the command line into a ServerOptions, starting from the struct's defaults and overwriting
 * what the flags name. Every flag takes the next word as its value. The first fault throws
 * ServerOptionsError, so a caller gets complete options or none.
 */
#include "server/ServerOptions.h"

#include <charconv>

namespace beatfall {
namespace {

// The whole text must be a number above 0 that fits in 64 bits: "12x", "", "0" and "-4" all throw.
std::int64_t positiveNumber(const std::string& flag, const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) {
        throw ServerOptionsError(flag + " needs a positive number, not \"" + text + "\"");
    }
    return value;
}

void readListen(ServerOptions& options, const std::string& text) {
    // Splits at the last colon, so a host may contain colons itself: "localhost:8080" gives
    // "localhost" and 8080. An empty port fails as a number.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) throw ServerOptionsError("--listen needs HOST:PORT");
    options.listenHost = text.substr(0, colon);
    const std::int64_t port = positiveNumber("--listen", text.substr(colon + 1));
    // Checked while still 64 bits wide, before the cast to int could cut it. Port 0 was refused
    // above, so bind()'s free port cannot be asked for here.
    if (port > 65535) throw ServerOptionsError("--listen: no port " + std::to_string(port));
    options.listenPort = static_cast<int>(port);
}

}  // namespace

const char* ServerOptions::usage() {
    return "usage: beatfall-scores --listen HOST:PORT --redis HOST:PORT --catalogue URL --level-key-file FILE\n"
           "                       [--trusted-proxy ADDRESS]... [--per-key N] [--per-address N]"
           " [--largest-body BYTES]";
}

ServerOptions ServerOptions::parse(const std::vector<std::string>& arguments) {
    ServerOptions options;
    bool listenGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        // Comes before the flag is recognised, so an unknown word at the very end is reported as
        // lacking a value.
        if (i + 1 >= arguments.size()) throw ServerOptionsError(flag + " needs a value");
        const std::string& value = arguments[++i];
        if (flag == "--listen") {
            readListen(options, value);
            listenGiven = true;
        } else if (flag == "--redis") {
            options.redis = value;
        } else if (flag == "--catalogue") {
            options.catalogue = value;
        } else if (flag == "--level-key-file") {
            options.levelKeyFile = value;
        } else if (flag == "--trusted-proxy") {
            // Repeats add up here, while for the other flags the last one wins.
            options.trustedProxies.push_back(value);
        } else if (flag == "--per-key") {
            options.limits.perKeyPerMinute = positiveNumber(flag, value);
        } else if (flag == "--per-address") {
            options.limits.perAddressPerMinute = positiveNumber(flag, value);
        } else if (flag == "--largest-body") {
            options.limits.largestBody = static_cast<std::size_t>(positiveNumber(flag, value));
        } else {
            throw ServerOptionsError("unknown option " + flag);
        }
    }
    // --redis is not demanded because it has a default. An empty value for the catalogue or key
    // file counts as not given.
    if (!listenGiven) throw ServerOptionsError("--listen HOST:PORT is needed");
    if (options.catalogue.empty()) throw ServerOptionsError("--catalogue URL is needed");
    if (options.levelKeyFile.empty()) throw ServerOptionsError("--level-key-file FILE is needed");
    return options;
}

}  // namespace beatfall
