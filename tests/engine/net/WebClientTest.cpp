/*
 * Runs a web client against a small HTTP server on the same machine and checks what each request
 * reports and what it leaves on disk. The fixture registers one route per kind of answer (whole,
 * cut short, slow, endless, redirected) and starts the server, then each test begins requests and
 * drives them by calling poll in a loop. Server handlers run on other threads and share two atomic
 * flags with the test, which sets one to let a held answer go on. Results are read only after a
 * request is done, and folder listings then show whether a temporary or partial file stayed
 * behind.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "support/LocalHttpServer.h"
#include "engine/NoSpaceNotice.h"
#include "engine/Sequence.h"
#include "engine/audio/AudioClip.h"
#include "engine/net/WebClient.h"
#include "support/FileSizeLimit.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

// Checked while compiling, so a change to the request's interface that breaks waiting in a
// sequence shows up here and not in the coroutine further down.
static_assert(Pollable<WebRequest>, "sequences co_await web requests");

// 262144 bytes, sent in two halves of 131072, so a test can stop between them and look at a
// transfer that is under way.
constexpr std::size_t kLargeSize = 256 * 1024;
constexpr std::size_t kCutDeclared = 10'000;
constexpr std::size_t kCutSent = 4'000;
// With the 2 ms sleep after each poll, this gives a request at least 8 seconds to end before the
// test fails instead of hanging.
constexpr int kMaxPolls = 4000;

using testing::readFile;
using testing::writeFile;

// Lists every entry, so leftover temporaries show up beside the expected file. The order of a
// directory iterator is unspecified, hence the sort before names are compared. A folder that does
// not exist throws and fails the test.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The letters repeat every 26 bytes, which does not divide the half size: byte 131072 is 'g'
// (131072 % 26 = 6), not 'a'. A second half that is lost, repeated or written at the wrong place
// therefore makes the comparison fail.
std::string largeBody() {
    std::string body(kLargeSize, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
    return body;
}

// Silent MPEG-1 layer III frames (128 kb/s, 44.1 kHz, mono): all-zero side information decodes to silence.
std::string silentMp3(int frames) {
    // Integer division cuts 417.96 down to 417, the length of a frame without padding. The header
    // below leaves the padding bit clear, so the next header must start exactly 417 bytes on or
    // the decoder loses its place.
    constexpr std::size_t kFrameSize = 144 * 128'000 / 44'100;
    std::string stream;
    for (int frame = 0; frame < frames; ++frame) {
        std::string bytes(kFrameSize, '\0');
        bytes[0] = '\xff';
        bytes[1] = '\xfb';
        bytes[2] = '\x90';
        bytes[3] = '\xc0';
        stream += bytes;
    }
    return stream;
}

// Both lengths are given because the second literal starts with zero bytes and would otherwise end
// up empty. The 16 bytes are enough to be recognised by signature, but they hold no picture that
// could be decoded.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\rIHDR", 8);

class WebClientTest : public ::testing::Test {
protected:
    WebClientTest() {
        // Every route is in place before the server starts at the end of the constructor, so no
        // request can meet a half-filled table.
        auto& routes = http.server();
        routes.Get("/data", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello catalogue", "text/plain");
        });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such song", "text/plain");
        });
        // The first half at once, the rest only once the test has seen the progress in between.
        routes.Get("/large", [this](const httplib::Request&, httplib::Response& res) {
            // The provider is called again with the offset reached so far until the declared
            // length is sent: first with 0, then with 131072. The body is built anew on each call,
            // so nothing has to outlive the handler.
            res.set_content_provider(kLargeSize, "application/octet-stream",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         const std::string body = largeBody();
                                         if (offset == 0) return sink.write(body.data(), kLargeSize / 2);
                                         // Holds the server's thread, not the test's. The client
                                         // has the first half by then and can report progress
                                         // while it waits.
                                         waitFor(releaseLarge);
                                         return sink.write(body.data() + offset, kLargeSize - offset);
                                     });
        });
        // Declares more than it sends, then drops the connection.
        routes.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kCutDeclared, "application/octet-stream",
                                     [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         // The second call comes at offset 4000 of a declared
                                         // 10000. Returning false ends the answer there, so the
                                         // client sees a good status and headers but a body that
                                         // is 6000 bytes short.
                                         if (offset > 0) return false;
                                         const std::string part(kCutSent, 'x');
                                         sink.write(part.data(), part.size());
                                         return true;
                                     });
        });
        routes.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Sends nothing at all until the fixture is torn down or the wait runs out, so a
            // time-out shorter than that wait is what ends the request.
            waitFor(stopping);
            res.set_content("too late", "text/plain");
        });
        // No Content-Length; the second chunk waits for the test like /large.
        routes.Get("/chunked", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
                // The offset counts the bytes sent: the calls come at 0, 10 and 20, giving two
                // chunks of ten digits and then the end mark. Without done() the client would go
                // on waiting for another chunk.
                if (offset >= 20) {
                    sink.done();
                    return true;
                }
                if (offset > 0) waitFor(releaseLarge);
                return sink.write("0123456789", 10);
            });
        });
        // An answer that never ends, without a length: it goes on until the client hangs up (or the test ends).
        routes.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("audio/mpeg", [this](std::size_t, httplib::DataSink& sink) {
                const std::string piece(16 * 1024, 'x');
                // A failed write is how the handler learns that the client hung up. The flag
                // covers the other case, a client that keeps reading while the fixture is being
                // destroyed.
                return !stopping && sink.write(piece.data(), piece.size());
            });
        });
        routes.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/data"); });
        routes.Get(R"(/loop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // Each answer points to the next number, so the addresses differ and the chain has no
            // end. Only a limit on the count of redirects stops it, not a check for an address
            // already visited.
            res.set_redirect("/loop/" + std::to_string(std::stoi(req.matches[1]) + 1));
        });
        routes.Get("/to-file", [this](const httplib::Request&, httplib::Response& res) {
            // Points at a file that really exists and can be read. If the client followed the
            // redirect, the text of that file would turn up in the result.
            res.set_redirect("file://" + secretFile.string());
        });
        routes.Get("/cover.png",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content(kPng, "image/png"); });
        routes.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>please log in</body></html>", "text/html");
        });
        routes.Get("/song.mp3", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(silentMp3(40), "audio/mpeg");
        });
        routes.Post("/collect", [](const httplib::Request& req, httplib::Response& res) {
            // Echoes the content type and the body, so one comparison shows that both arrived
            // unchanged.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        routes.Post("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 503;
            res.set_content("try later", "text/plain");
        });
        // Redirects to a route that would accept the post, so following it would show as a success
        // with an echoed body.
        routes.Post("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/collect"); });
        writeFile(secretFile, "private player data");
        http.start();
    }

    ~WebClientTest() override {
        // This body runs before the members are destroyed, so handlers waiting on either flag wake
        // up and return before the server is stopped. Without it, each held answer would delay the
        // teardown until its wait ran out.
        stopping = true;
        releaseLarge = true;
    }

    // Bounded, so that a failing test cannot keep the server from stopping.
    static void waitFor(const std::atomic<bool>& flag) {
        // 300 waits of 10 ms, about three seconds. A held answer goes on after that even if the
        // flag was not set, so checks made in the middle of a transfer have to be reached within
        // that time.
        for (int wait = 0; wait < 300 && !flag; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // Polls like the frame loop does; false if the request never ends.
    bool finish(const WebRequest& request) {
        // The request is looked at before the first poll, so one that failed at once costs no
        // time. The transfers move on only through poll, and the sleep leaves the server's threads
        // time to answer.
        for (int poll = 0; poll < kMaxPolls && !request.isDone(); ++poll) {
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return request.isDone();
    }

    // Used to catch a transfer part of the way, where finish would run past it. The condition is
    // asked once more at the end, so a change made by the last poll still counts.
    bool pollUntil(const std::function<bool()>& condition) {
        for (int poll = 0; poll < kMaxPolls && !condition(); ++poll) {
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return condition();
    }

    std::string refusedUrl() const {
        // A port with no listener makes the connection itself fail, which gives a network error
        // with status 0 because no answer was received.
        return "http://127.0.0.1:" + std::to_string(testing::LocalHttpServer::unusedPort()) + "/data";
    }

    // Written by the test and read on the server's threads, hence atomic. Both flags are declared
    // before the server, so they are still there for handlers that finish while it stops.
    std::atomic<bool> stopping{false};
    std::atomic<bool> releaseLarge{false};
    testing::TempDir dir;
    // Kept apart from the download folder, so that listings of that folder contain only what a
    // download put there.
    testing::TempDir secretDir;
    std::filesystem::path secretFile = secretDir / "secret.txt";
    testing::LogCapture log;
    testing::LocalHttpServer http;
    // After the server, so that it closes its connections first.
    WebClient client;
};

TEST_F(WebClientTest, MemoryDownloadReportsProgressUntilComplete) {
    WebRequest request = client.get(http.url("/large"));
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(request.progress(), 0);

    // The server is holding the second half at this point, so progress has left zero but cannot
    // reach one. This makes the checks between the two halves independent of how fast the machine
    // is.
    ASSERT_TRUE(pollUntil([&] { return request.progress() > 0; }));
    const float halfway = request.progress();
    EXPECT_LT(halfway, 1);
    EXPECT_FALSE(request.isDone());

    releaseLarge = true;
    float last = halfway;
    bool monotonic = true;
    // Polls by hand instead of calling finish, because progress has to be compared after every
    // poll to catch a step backwards.
    for (int poll = 0; poll < kMaxPolls && !request.isDone(); ++poll) {
        client.poll();
        monotonic = monotonic && request.progress() >= last;
        last = request.progress();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(request.isDone());
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(request.result().outcome, WebOutcome::Success) << request.result().error;
    EXPECT_EQ(request.result().status, 200);
    EXPECT_EQ(request.progress(), 1);
    EXPECT_EQ(request.result().body, largeBody());
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(WebClientTest, ProgressWithoutContentLengthStaysAtZeroUntilDone) {
    WebRequest request = client.get(http.url("/chunked"));
    // Progress cannot serve as the sign that data arrived, since without a length there is nothing
    // to divide by. The byte count tells that the first chunk is in.
    ASSERT_TRUE(pollUntil([&] { return request.bytesReceived() > 0; }));
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(request.progress(), 0);
    releaseLarge = true;
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(request.result().body, "01234567890123456789");
    EXPECT_EQ(request.progress(), 1);
}

TEST_F(WebClientTest, MemoryRequestOutcomes) {
    struct Case {
        std::string url;
        WebOutcome outcome;
        long status;
        std::string body;
    };
    // The status is that of the last answer received, even when the request failed afterwards: 200
    // for the cut body, 302 for a redirect that was not followed to its end, and 0 where no server
    // answered.
    const std::vector<Case> cases = {
        {http.url("/data"), WebOutcome::Success, 200, "hello catalogue"},
        {http.url("/redirect"), WebOutcome::Success, 200, "hello catalogue"},
        {http.url("/missing"), WebOutcome::HttpError, 404, "no such song"},
        {http.url("/cut"), WebOutcome::NetworkError, 200, ""},
        {refusedUrl(), WebOutcome::NetworkError, 0, ""},
        // More than five redirects.
        {http.url("/loop/0"), WebOutcome::NetworkError, 302, ""},
        // A server may not send the client to a local file.
        {http.url("/to-file"), WebOutcome::NetworkError, 302, ""},
        {"ftp://127.0.0.1/song.mp3", WebOutcome::NetworkError, 0, ""},
        {"not an address", WebOutcome::NetworkError, 0, ""},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.url);
        WebRequest request = client.get(expected.url);
        ASSERT_TRUE(finish(request));
        const WebResult& result = request.result();
        EXPECT_EQ(result.outcome, expected.outcome) << toString(result.outcome) << ": " << result.error;
        EXPECT_EQ(result.status, expected.status);
        if (expected.outcome == WebOutcome::Success) {
            EXPECT_EQ(result.body, expected.body);
            EXPECT_EQ(result.error, "");
        } else {
            // The message has to name the address the caller asked for. After a redirect this is
            // still the first one, not the place it led to.
            EXPECT_NE(result.error.find(expected.url), std::string::npos) << result.error;
            EXPECT_NE(result.outcome, WebOutcome::Success);
            // An empty body in the table means that the case makes no promise about it. A cut
            // transfer, for one, may have kept the part that arrived.
            if (!expected.body.empty()) {
                EXPECT_EQ(result.body, expected.body);
            }
            // Checked for every failure, though it is the redirect to the local file that could
            // bring this text in.
            EXPECT_EQ(result.body.find("private player data"), std::string::npos);
        }
    }
    EXPECT_EQ(client.activeCount(), 0u);
    EXPECT_TRUE(log.contains("web request failed"));
}

TEST_F(WebClientTest, PostSendsItsBodyAndKeepsTheAnswer) {
    struct Case {
        std::string url;
        WebOutcome outcome;
        long status;
        std::string body;
    };
    const std::string sent = R"({"events":[{"name":"level_up"}]})";
    const std::vector<Case> cases = {
        {http.url("/collect"), WebOutcome::Success, 200, "application/json|" + sent},
        {http.url("/broken"), WebOutcome::HttpError, 503, "try later"},
        // Not followed: the body goes to the address the caller chose or nowhere.
        {http.url("/moved"), WebOutcome::HttpError, 302, ""},
        {refusedUrl(), WebOutcome::NetworkError, 0, ""},
        {"file://" + (dir / "sink.txt").string(), WebOutcome::NetworkError, 0, ""},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.url);
        WebRequest request = client.post(expected.url, sent, "application/json");
        ASSERT_TRUE(finish(request));
        EXPECT_EQ(request.result().outcome, expected.outcome) << request.result().error;
        EXPECT_EQ(request.result().status, expected.status);
        if (!expected.body.empty()) {
            EXPECT_EQ(request.result().body, expected.body);
        }
    }
    // The last case posts to a file address. Besides failing, it must not have created the file it
    // names.
    EXPECT_FALSE(std::filesystem::exists(dir / "sink.txt"));
}

TEST_F(WebClientTest, TimeOutEndsTheRequest) {
    // The route stays silent for up to about three seconds, so the 150 ms limit on the whole
    // request is reached first, while the connection itself succeeds well within its own second.
    WebRequest request = client.get(http.url("/slow"), WebTimeouts{.connect = std::chrono::milliseconds(1000),
                                                                   .total = std::chrono::milliseconds(150)});
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(request.result().outcome, WebOutcome::TimedOut) << request.result().error;
    EXPECT_EQ(request.result().body, "");
}

TEST_F(WebClientTest, AnAnswerSlowerThanTheLowestSpeedIsGivenUp) {
    // The route sends nothing, which is below 1024 bytes a second, and its silence outlasts the
    // one-second window. The result is the same kind of time-out as for a request that took too
    // long in total.
    WebRequest request =
        client.get(http.url("/slow"), WebTimeouts{.connect = std::chrono::milliseconds(1000),
                                                  .total = std::chrono::milliseconds(0),
                                                  .lowSpeedBytesPerSecond = 1024,
                                                  .lowSpeedWindow = std::chrono::seconds(1)});
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(request.result().outcome, WebOutcome::TimedOut) << request.result().error;
}

TEST_F(WebClientTest, AnAnswerOverItsCapEndsWithoutBeingKept) {
    // Lets the server send everything without a pause, so the cap is the only thing that can end
    // this request early.
    releaseLarge = true;
    WebRequest request = client.get(http.url("/large"), std::nullopt, 1000);
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(request.result().outcome, WebOutcome::NetworkError);
    EXPECT_NE(request.result().error.find("larger than the 1000 bytes allowed"), std::string::npos)
        << request.result().error;
    // The bound allows a body that was kept up to the cap; what it rules out is one that grew past
    // it.
    EXPECT_LE(request.result().body.size(), 1000U);
}

// A file over its cap is refused whether its length is announced (at once) or not (an endless answer, as it
// comes), into a file or a resumable one, and leaves nothing on the disk.
TEST_F(WebClientTest, AFileOverItsCapEndsAndLeavesNothing) {
    releaseLarge = true;
    constexpr std::uint64_t kCap = 100'000;
    // Four runs share one target. The first address announces 262144 bytes against a cap of
    // 100000, the second announces no length and has to be counted as it arrives. The folder must
    // be empty after each run, so a leftover from one would fail that run and not the next.
    for (const char* path : {"/large", "/endless"}) {
        for (const bool resumable : {false, true}) {
            SCOPED_TRACE(std::string(path) + (resumable ? " resumable" : " into a file"));
            const auto target = dir / "song.mp3";
            WebRequest request = resumable ? client.getResumable(http.url(path), target, std::nullopt, kCap)
                                           : client.getToFile(http.url(path), target, std::nullopt, kCap);
            ASSERT_TRUE(finish(request));
            EXPECT_EQ(request.result().outcome, WebOutcome::NetworkError);
            EXPECT_NE(request.result().error.find("larger than the 100000 bytes allowed"), std::string::npos)
                << request.result().error;
            EXPECT_LE(request.bytesReceived(), kCap);
            EXPECT_TRUE(namesIn(dir.path()).empty());
        }
    }
    const auto whole = dir / "whole.bin";
    // The cap equals the size, 262144 bytes, which pins the limit as inclusive: a comparison that
    // refused an equal size would fail here.
    WebRequest fits = client.getToFile(http.url("/large"), whole, std::nullopt, kLargeSize);
    ASSERT_TRUE(finish(fits));
    EXPECT_EQ(fits.result().outcome, WebOutcome::Success) << "a file of exactly its cap fits";
}

// A download into a file and one into the cache (not waited for on the disk) both replace the file whole.
TEST_F(WebClientTest, FileDownloadReplacesTheFileAndLeavesNoTemporary) {
    for (const bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "into the cache" : "into a file");
        const auto target = dir / (cached ? "covers" : "songs") / "large.bin";
        std::filesystem::create_directories(target.parent_path());
        // An older file of a different length stands at the target, so an append or a partial
        // overwrite would show when the content is compared.
        writeFile(target, "old version");
        WebRequest request =
            cached ? client.getToCache(http.url("/large"), target) : client.getToFile(http.url("/large"), target);
        releaseLarge = true;
        ASSERT_TRUE(finish(request));
        ASSERT_EQ(request.result().outcome, WebOutcome::Success) << request.result().error;
        EXPECT_EQ(request.result().file, target);
        // The bytes went to the file, so the result does not hold a second copy of them in memory.
        EXPECT_EQ(request.result().body, "");
        EXPECT_EQ(readFile(target), largeBody());
        EXPECT_EQ(namesIn(target.parent_path()), std::vector<std::string>{"large.bin"});
    }
}

TEST_F(WebClientTest, FileDownloadCreatesMissingFolders) {
    // Two levels are missing, so creating just the last folder would not be enough.
    const auto target = dir / "a" / "b" / "data.json";
    WebRequest request = client.getToFile(http.url("/data"), target);
    ASSERT_TRUE(finish(request));
    ASSERT_EQ(request.result().outcome, WebOutcome::Success) << request.result().error;
    EXPECT_EQ(readFile(target), "hello catalogue");
}

// Whatever goes wrong, the previous file stays as it was and nothing else is left in its folder.
TEST_F(WebClientTest, FailedFileDownloadLeavesThePreviousFileUntouched) {
    struct Case {
        std::string url;
        WebOutcome outcome;
    };
    const std::vector<Case> cases = {
        {http.url("/missing"), WebOutcome::HttpError},
        {http.url("/cut"), WebOutcome::NetworkError},
        {refusedUrl(), WebOutcome::NetworkError},
        {http.url("/to-file"), WebOutcome::NetworkError},
        {http.url("/slow"), WebOutcome::TimedOut},
        {"file://" + (dir / "absent.json").string(), WebOutcome::NetworkError},
    };
    const auto target = dir / "level.json";
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.url);
        // Written again for every case, so a case that damaged the file cannot make the following
        // ones fail too.
        writeFile(target, "previous level");
        WebRequest request =
            client.getToFile(expected.url, target, WebTimeouts{.total = std::chrono::milliseconds(300)});
        ASSERT_TRUE(finish(request));
        EXPECT_EQ(request.result().outcome, expected.outcome) << request.result().error;
        // An empty path tells the caller that there is no new file, even though an older one still
        // stands at the target.
        EXPECT_EQ(request.result().file, std::filesystem::path());
        EXPECT_EQ(readFile(target), "previous level");
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"level.json"});
    }
}

TEST_F(WebClientTest, ADownloadOntoAFullDiskFailsKeepsThePreviousFileAndIsReported) {
    NoSpaceNotice notice;
    client.reportNoSpaceTo(&notice);
    const auto target = dir / "large.bin";
    writeFile(target, "old version");
    {
        // Writes beyond 1000 bytes fail while this object lives, which stands in for a disk that
        // fills up during the download. The old file is written before the scope and read after
        // it, so the limit touches only the transfer.
        testing::FileSizeLimit full(1000);
        WebRequest request = client.getToFile(http.url("/large"), target);
        releaseLarge = true;
        ASSERT_TRUE(finish(request));
        EXPECT_EQ(request.result().outcome, WebOutcome::NetworkError);
        EXPECT_TRUE(request.result().noSpace) << request.result().error;
    }
    EXPECT_TRUE(notice.reported());
    EXPECT_EQ(readFile(target), "old version");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"large.bin"});
}

TEST_F(WebClientTest, FailedFirstDownloadLeavesNoFile) {
    WebRequest request = client.getToFile(http.url("/cut"), dir / "level.json");
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(request.result().outcome, WebOutcome::NetworkError);
    // Here no earlier file exists, so an empty folder shows that neither the target nor a partial
    // file was left.
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

TEST_F(WebClientTest, UnwritableDestinationFailsAtOnce) {
    writeFile(dir / "taken", "a file, not a folder");
    // The parent of the target is a plain file, so no folder can be made there. The request must
    // be done before any poll, and it must not count as active.
    WebRequest request = client.getToFile(http.url("/data"), dir / "taken" / "data.json");
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.result().outcome, WebOutcome::NetworkError);
    EXPECT_NE(request.result().error.find("taken"), std::string::npos) << request.result().error;
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(WebClientTest, FileAddressesReadLikeTheWebAndIgnoreTheQuery) {
    const auto catalogue = dir / "catalogue" / "categories.json";
    std::filesystem::create_directories(catalogue.parent_path());
    writeFile(catalogue, R"({"categories":[]})");

    // The query is no part of the file's name: with it, the path would end in
    // "categories.json?v=17", which does not exist.
    WebRequest memory = client.get("file://" + catalogue.string() + "?v=17");
    WebRequest copy = client.getToFile("file://" + catalogue.string() + "?v=17", dir / "copy.json");
    WebRequest missing = client.get("file://" + (dir / "catalogue" / "absent.json").string() + "?v=17");
    // All three requests belong to one client, so polling for the first moves the others on as
    // well. The results are read only when each has ended.
    ASSERT_TRUE(finish(memory) && finish(copy) && finish(missing));

    EXPECT_EQ(memory.result().outcome, WebOutcome::Success) << memory.result().error;
    EXPECT_EQ(memory.result().body, R"({"categories":[]})");
    EXPECT_EQ(memory.progress(), 1);
    EXPECT_EQ(copy.result().outcome, WebOutcome::Success) << copy.result().error;
    EXPECT_EQ(readFile(dir / "copy.json"), R"({"categories":[]})");
    EXPECT_EQ(missing.result().outcome, WebOutcome::NetworkError);
    EXPECT_NE(missing.result().error.find("absent.json"), std::string::npos) << missing.result().error;
}

TEST_F(WebClientTest, CancelRemovesTheTransferAndItsPartialFile) {
    WebRequest request = client.getToFile(http.url("/large"), dir / "large.bin");
    ASSERT_TRUE(pollUntil([&] { return request.progress() > 0; }));
    ASSERT_EQ(namesIn(dir.path()).size(), 1u);  // the partial file

    // Copies of a handle refer to the same request: cancelling through the copy must show at once
    // in the original, without another poll.
    WebRequest copy = request;
    copy.cancel();
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.result().outcome, WebOutcome::Cancelled);
    EXPECT_EQ(client.activeCount(), 0u);
    EXPECT_TRUE(namesIn(dir.path()).empty());

    releaseLarge = true;
    // The server now sends the rest of its answer. These polls give late data a chance to arrive,
    // and it must neither change the outcome nor create the file again.
    for (int poll = 0; poll < 20; ++poll) client.poll();
    EXPECT_EQ(request.result().outcome, WebOutcome::Cancelled);
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

// The file is flushed and renamed off the game's thread: a cancel that comes meanwhile finds it whole, and what the
// request says must match the disk.
TEST_F(WebClientTest, CancelWhileTheFileIsSavedEndsAsTheDiskHoldsIt) {
    const auto source = dir / "source" / "level.json";
    std::filesystem::create_directories(source.parent_path());
    writeFile(source, std::string(64 * 1024, 'l'));
    const auto target = dir / "saved" / "level.json";
    // Whether the cancel arrives before, during or after the save depends on timing, so the test
    // accepts both endings and tries five times to meet more than one of them.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Removes what an earlier successful attempt saved. Otherwise that file would make a later
        // cancelled attempt look as if it had left one behind.
        std::filesystem::remove_all(target.parent_path());
        WebRequest request = client.getToFile("file://" + source.string(), target);
        // A single poll gets the transfer going without waiting for its end, which puts the cancel
        // close to the moment the file is saved.
        client.poll();
        request.cancel();
        ASSERT_TRUE(request.isDone());
        EXPECT_EQ(client.activeCount(), 0u);
        if (request.result().outcome == WebOutcome::Success) {
            EXPECT_EQ(request.result().file, target);
            EXPECT_EQ(readFile(target), std::string(64 * 1024, 'l'));
            EXPECT_EQ(namesIn(target.parent_path()), std::vector<std::string>{"level.json"});
        } else {
            EXPECT_EQ(request.result().outcome, WebOutcome::Cancelled);
            EXPECT_FALSE(std::filesystem::exists(target));
        }
    }
}

TEST_F(WebClientTest, DestroyingTheClientCancelsWhatRuns) {
    // Declared outside the inner scope because the handle has to outlive its client. Its result
    // must stay readable after the client is destroyed.
    WebRequest request;
    {
        WebClient shortLived;
        request = shortLived.getToFile(http.url("/large"), dir / "large.bin");
        // Polls the short-lived client directly, since the fixture's helpers drive only the
        // fixture's own client. Waiting for progress makes sure that a partial file is there to be
        // cleaned up.
        for (int poll = 0; poll < kMaxPolls && request.progress() == 0; ++poll) {
            shortLived.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_GT(request.progress(), 0);
    }
    EXPECT_EQ(request.result().outcome, WebOutcome::Cancelled);
    EXPECT_TRUE(namesIn(dir.path()).empty());
    request.cancel();  // the client is gone: must not reach it
    EXPECT_EQ(request.result().outcome, WebOutcome::Cancelled);
}

TEST_F(WebClientTest, CancelAfterCompletionKeepsTheResult) {
    WebRequest request = client.get(http.url("/data"));
    ASSERT_TRUE(finish(request));
    // The result has already been handed out, so a late cancel must leave it alone and not turn a
    // success into a cancelled request.
    request.cancel();
    EXPECT_EQ(request.result().outcome, WebOutcome::Success);
    EXPECT_EQ(request.result().body, "hello catalogue");
}

TEST_F(WebClientTest, EmptyHandleIsDoneAndCancelled) {
    // A handle that was not given a request counts as ended, so code that waits on it does not
    // wait for ever.
    const WebRequest request;
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.result().outcome, WebOutcome::Cancelled);
}

TEST_F(WebClientTest, ImageRequestsAcceptOnlyPngOrJpeg) {
    WebRequest cover = client.getImage(http.url("/cover.png"));
    WebRequest page = client.getImage(http.url("/page"));
    ASSERT_TRUE(finish(cover) && finish(page));

    EXPECT_EQ(cover.result().outcome, WebOutcome::Success) << cover.result().error;
    EXPECT_EQ(cover.result().imageFormat(), ImageFormat::Png);
    EXPECT_EQ(cover.result().body, kPng);

    EXPECT_EQ(page.result().outcome, WebOutcome::NetworkError);
    EXPECT_NE(page.result().error.find("not a PNG or JPEG image"), std::string::npos) << page.result().error;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The refused page stays in the body, where a caller can look at what came instead of an
    // image.
    EXPECT_EQ(page.result().body.rfind("<html>", 0), 0u);
}

TEST(ImageSignatureTest, TellsPngAndJpegFromOtherData) {
    struct Case {
        std::string bytes;
        ImageFormat format;
    };
    // The last two cases are cut signatures: seven of the eight PNG bytes, and two bytes of a JPEG
    // start. They must be refused without reading past the end. The JPEG sample gives its length
    // of 10 because it contains a zero byte.
    const std::vector<Case> cases = {
        {kPng, ImageFormat::Png},
        {std::string("\xff\xd8\xff\xe0\0\x10JFIF", 10), ImageFormat::Jpeg},
        {"GIF89a", ImageFormat::Unknown},
        {"", ImageFormat::Unknown},
        {kPng.substr(0, 7), ImageFormat::Unknown},
        {"\xff\xd8", ImageFormat::Unknown},
    };
    for (const Case& expected : cases) {
        const auto* data = reinterpret_cast<const unsigned char*>(expected.bytes.data());
        EXPECT_EQ(ImageSignature::detect({data, expected.bytes.size()}), expected.format) << expected.bytes.size();
    }
}

TEST_F(WebClientTest, AudioRequestsDecodeTheDownloadedMp3) {
    WebRequest song = client.getAudio(http.url("/song.mp3"));
    WebRequest page = client.getAudio(http.url("/page"));
    WebRequest missing = client.getAudio(http.url("/missing"));
    ASSERT_TRUE(finish(song) && finish(page) && finish(missing));

    ASSERT_EQ(song.result().outcome, WebOutcome::Success) << song.result().error;
    ASSERT_NE(song.result().clip, nullptr);
    EXPECT_EQ(song.result().clip->sampleRate(), 44100);
    EXPECT_EQ(song.result().clip->channels(), 1);
    // The stream has 40 frames of 1152 samples, 46080 in all. Asking for more than 34560 proves
    // that most of it was decoded, while leaving room for a decoder that drops some samples at the
    // start or end.
    EXPECT_GT(song.result().clip->frameCount(), 30u * 1152);
    EXPECT_EQ(song.progress(), 1);

    EXPECT_EQ(page.result().outcome, WebOutcome::NetworkError);
    EXPECT_EQ(page.result().clip, nullptr);
    EXPECT_NE(page.result().error.find("not playable audio"), std::string::npos) << page.result().error;
    EXPECT_EQ(missing.result().outcome, WebOutcome::HttpError);
    EXPECT_EQ(missing.result().status, 404);
    EXPECT_EQ(client.activeCount(), 0u);
}

// The address is taken by value because the coroutine keeps its own copy while suspended; a
// reference to the caller's temporary would be left dangling. The client and the result are
// references, so both must outlive the sequence.
Sequence fetchInto(WebClient& client, std::string url, WebResult& out) {
    WebRequest request = client.get(std::move(url));
    co_await request;
    out = request.result();
}

TEST_F(WebClientTest, SequenceAwaitsARequest) {
    Time time;
    WebResult result;
    Sequence sequence = fetchInto(client, http.url("/data"), result);
    sequence.begin(time);
    for (int frame = 0; frame < kMaxPolls && !sequence.done(); ++frame) {
        // Polling before the tick lets the sequence see a request that ended in this same frame.
        // The sequence only looks at the request and does not drive it, so without this call it
        // would wait until the loop gives up.
        client.poll();
        sequence.tick(FramePhase::Update);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(sequence.done());
    EXPECT_EQ(result.outcome, WebOutcome::Success);
    EXPECT_EQ(result.body, "hello catalogue");
}

}  // namespace
}  // namespace beatfall
