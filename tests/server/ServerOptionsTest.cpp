/*
 * Pins what ServerOptions::parse makes of a score server's command line. One test reads a full
 * line into its fields, including an option given twice; the other feeds it lines it must refuse
 * and looks for the reason in the ServerOptionsError it throws.
 */
#include <gtest/gtest.h>

#include "server/ServerOptions.h"

namespace beatfall {
namespace {

TEST(ServerOptionsTest, ReadsTheServersCommandLine) {
    const ServerOptions options =
        ServerOptions::parse({"--listen", "127.0.0.1:8301", "--redis", "127.0.0.1:6390", "--catalogue",
                              "http://127.0.0.1:8080", "--level-key-file", "key", "--trusted-proxy", "10.0.0.5",
                              "--trusted-proxy", "10.0.0.6", "--per-key", "3", "--largest-body", "1000"});
    EXPECT_EQ(options.listenHost, "127.0.0.1");
    EXPECT_EQ(options.listenPort, 8301);
    EXPECT_EQ(options.redis, "127.0.0.1:6390");
    EXPECT_EQ(options.trustedProxies, (std::vector<std::string>{"10.0.0.5", "10.0.0.6"}));
    EXPECT_EQ(options.limits.perKeyPerMinute, 3);
    // A limit the line does not name keeps its default, read here from a fresh ServiceLimits so
    // that changing the default does not break the test.
    EXPECT_EQ(options.limits.perAddressPerMinute, ServiceLimits{}.perAddressPerMinute);
    EXPECT_EQ(options.limits.largestBody, 1000u);
}

TEST(ServerOptionsTest, RefusesALineItCannotServeWith) {
    const std::vector<std::string> rest{"--catalogue", "http://c", "--level-key-file", "key"};
    struct Case {
        std::vector<std::string> line;
        std::string reason;
    };
    // Several lines have more than one thing wrong, and the reason shows which is reported:
    // "--listen 8301" also lacks the catalogue, yet its own bad value is named.
    const std::vector<Case> cases{
        {rest, "--listen HOST:PORT is needed"},
        {{"--listen", "8301"}, "--listen needs HOST:PORT"},
        {{"--listen", "127.0.0.1:70000"}, "no port 70000"},
        {{"--listen", "127.0.0.1:1", "--per-key", "0"}, "--per-key needs a positive number"},
        {{"--listen", "127.0.0.1:1", "--catalogue"}, "--catalogue needs a value"},
        {{"--listen", "127.0.0.1:1", "--level-key-file", "k"}, "--catalogue URL is needed"},
        {{"--listen", "127.0.0.1:1", "--verbose", "1"}, "unknown option --verbose"},
    };
    for (const Case& refused : cases) {
        try {
            ServerOptions::parse(refused.line);
            ADD_FAILURE() << "accepted: " << refused.reason;
        } catch (const ServerOptionsError& error) {
            // The reason may be just part of the message, so wording around it can change.
            EXPECT_NE(std::string(error.what()).find(refused.reason), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace beatfall
