// beatfall-scores: the score server. Stateless; any number of them share one Redis.
#include <sodium.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "server/CatalogueLevelSource.h"
#include "server/RedisPool.h"
#include "server/RulesReplayVerifier.h"
#include "server/ScoreHttpServer.h"
#include "server/ScoreService.h"
#include "server/ScoreStore.h"
#include "server/ServerOptions.h"

namespace {

// A signal handler receives nothing but the signal number, so the server to stop is reached
// through this pointer. It stays null until the server is bound.
beatfall::ScoreHttpServer* running = nullptr;

void stopOnSignal(int) {
    if (running != nullptr) running->stop();
}

std::string keyText(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw beatfall::ServerOptionsError("cannot read the level key file " + file);
    // Trailing line ends are stripped because text editors add them and they are not part of the
    // key: "abc\r\n" gives "abc". Spaces and inner line breaks stay.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace beatfall;
    // sodium_init() returns 1 when the library is already initialised, so only a negative result
    // is a failure.
    if (sodium_init() < 0) return 1;
    try {
        const ServerOptions options = ServerOptions::parse({argv + 1, argv + argc});
        // Each object below is handed to a later one, and locals are destroyed in reverse, so keep
        // this order of declaration.
        CatalogueLevelSource levels(options.catalogue, LevelCipher::fromBase64Key(keyText(options.levelKeyFile)));
        RulesReplayVerifier verifier(levels, levels.errorAllowance());
        RedisPool pool(options.redis, 16);
        ScoreStore store(pool);
        ScoreService service(store, verifier, options.limits);
        ScoreHttpServer server(service, ClientAddress(options.trustedProxies));
        int port = options.listenPort;
        if (!server.bind(options.listenHost, port)) {
            std::fprintf(stderr, "beatfall-scores: cannot listen on %s:%d\n", options.listenHost.c_str(), port);
            return 1;
        }
        // Set before the handlers are installed, so that the first signal they catch already finds
        // the server.
        running = &server;
        std::signal(SIGTERM, stopOnSignal);
        std::signal(SIGINT, stopOnSignal);
        std::printf("beatfall-scores: listening on %s:%d\n", options.listenHost.c_str(), port);
        // Output to a pipe or file is block-buffered, and without the flush this line could stay
        // unseen while serve() runs.
        std::fflush(stdout);
        server.serve();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "beatfall-scores: %s\n%s\n", error.what(), ServerOptions::usage());
        return 2;
    }
}
