// The desktop analytics clients: JSON Lines under the data folder, rotated at their cap, and uploads to a real HTTP
// server on 127.0.0.1 that leave the disk queue only once acknowledged, even across a killed process.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "AnalyticsTestServer.h"
#include "engine/MainThreadQueue.h"
#include "engine/Settings.h"
#include "engine/net/WebClient.h"
#include "services/DesktopPrimaryAnalyticsClient.h"
#include "services/DesktopSecondaryAnalyticsClient.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

// The variable belongs to the C library, so it is declared at global scope; inside the namespace
// the name would mean another variable. posix_spawn below hands it to the child as its
// environment.
extern char** environ;

namespace beatfall {
namespace {

using nlohmann::json;

// A missing file gives no lines. A damaged or torn line makes json::parse throw, which fails the
// calling test, so this also checks that each line that is not empty is whole JSON.
std::vector<json> linesOf(const std::filesystem::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(json::parse(line));
    }
    return lines;
}

// A loopback port that nothing listens on: bound, read and closed again.
int freePort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero here, which asks the kernel to pick an unused one; getsockname then
    // reads the pick back into the same structure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    const bool bound = ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                       ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    ::close(socket);
    // Thrown only after the close, so that a failure does not leave the socket open.
    if (!bound) throw std::runtime_error("cannot find an unused loopback port");
    return ntohs(address.sin_port);
}

class DesktopAnalyticsTest : public ::testing::Test {
protected:
    // Every client built from these settings writes below the fixture's temporary folder, so two
    // clients in one test share its "analytics" directory, and a second client can take up what an
    // earlier one left.
    DesktopAnalyticsSettings analytics(std::initializer_list<std::pair<const char*, std::string>> values) {
        Settings settings;
        for (const auto& [key, value] : values) settings.set(key, value);
        return DesktopAnalyticsSettings::from(settings, dir.path());
    }
    // Each reading moves the shared time on by 5 before returning it, so the first event is
    // stamped 1700000000005 and no two readings are equal, even across two clients. It captures
    // the fixture, so it must not be called after the test ends.
    AnalyticsRecorder::Clock clock() {
        return [this] { return now += 5; };
    }
    // Polls the web and ticks like the frame loop until the condition holds, with `seconds` of steady time per
    // frame (so that waits between retries pass at once); false when it never does.
    template <class Client>
    bool runUntil(Client& client, const std::function<bool()>& condition, double secondsPerFrame = 0.5) {
        // The condition is checked before each frame, so one that already holds costs no tick. The
        // limit is 3000 frames of at least 2 ms, about six seconds of real time, in which the
        // default step passes 1500 seconds of steady time.
        for (int frame = 0; frame < 3000 && !condition(); ++frame) {
            web.poll();
            // Steady time carries on from one call to the next within a test, so the client does
            // not see it go backwards.
            client.tick(steady += secondsPerFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more because the last frame may have been the one that met it.
        return condition();
    }

    testing::TempDir dir;
    testing::LogCapture log;
    WebClient web;
    MainThreadQueue mainThread;
    std::int64_t now = 1'700'000'000'000;
    // Kept apart from `now`: this one drives tick and the waits between retries, while `now` only
    // stamps events.
    double steady = 0;
};

TEST_F(DesktopAnalyticsTest, EventsAreLinesInOrderWithTheirTimeNameAndParametersInOrder) {
    const auto settings = analytics({});
    DesktopPrimaryAnalyticsClient primary(settings, web, mainThread, clock());
    DesktopSecondaryAnalyticsClient secondary(settings, web, clock());
    primary.logEvent("spend_virtual_currency", {{"virtual_currency_name", std::string("Coin")},
                                                {"value", std::int64_t{40}},
                                                {"item_name", std::string("ResuemInError")}});
    primary.logEvent("heart_charge_timer_begin", {});
    primary.logEvent("ratio", {{"share", 0.25}, {"title", std::string("آموزش")}});
    primary.setUserProperty("store", "Cafe");
    secondary.reportEvent("currency_coin", {{"spend", std::int64_t{40}}, {"earn", std::int64_t{0}}});

    // Read straight after the calls, with no tick in between: the lines must be on disk by the
    // time logEvent and setUserProperty return.
    const auto lines = linesOf(dir / "analytics" / "primary.jsonl");
    ASSERT_EQ(lines.size(), 4U);
    // nlohmann's json sorts object keys, so the dump gives name, parameters, time whatever order
    // the line has. This checks the content alone.
    EXPECT_EQ(lines[0].dump(), R"({"name":"spend_virtual_currency","parameters":{"item_name":"ResuemInError",)"
                               R"("value":40,"virtual_currency_name":"Coin"},"time":1700000000005})")
        << "as JSON; the order on disk is checked below";
    // The raw text is needed for the order, which parsing loses: time first, then the name, then
    // the parameters as the caller listed them.
    std::ifstream raw(dir / "analytics" / "primary.jsonl");
    std::string first;
    std::getline(raw, first);
    EXPECT_EQ(first, R"({"time":1700000000005,"name":"spend_virtual_currency","parameters":{"virtual_currency_name":)"
                     R"("Coin","value":40,"item_name":"ResuemInError"}})");
    EXPECT_EQ(lines[1]["name"], "heart_charge_timer_begin");
    EXPECT_TRUE(lines[1]["parameters"].empty());
    EXPECT_EQ(lines[2]["parameters"]["share"], 0.25);
    EXPECT_EQ(lines[2]["parameters"]["title"], "آموزش");
    EXPECT_EQ(lines[3]["property"], "store");
    EXPECT_LT(lines[0]["time"], lines[1]["time"]);
    const auto secondaryLines = linesOf(dir / "analytics" / "secondary.jsonl");
    ASSERT_EQ(secondaryLines.size(), 1U);
    // Compared as objects, so it does not matter that the call gave spend before earn.
    EXPECT_EQ(secondaryLines[0]["parameters"], (json{{"earn", 0}, {"spend", 40}}));
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics" / "primary.outbox.jsonl")) << "no address, no queue";
}

TEST_F(DesktopAnalyticsTest, AvailabilityAnswersOnTheMainThreadAndTheSettingTurnsEverythingOff) {
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        // Each pass needs its own folder: the journal written while enabled would otherwise still
        // be there when the disabled pass checks that none exists.
        testing::TempDir folder;
        Settings settings;
        settings.set(DesktopAnalyticsSettings::kEnabled, enabled ? "true" : "false");
        DesktopPrimaryAnalyticsClient primary(DesktopAnalyticsSettings::from(settings, folder.path()), web, mainThread,
                                              clock());
        // Empty until the callback runs, which tells "not answered yet" apart from every real
        // answer.
        std::optional<AnalyticsAvailability> seen;
        std::thread::id answeredOn;
        primary.checkAvailability([&](AnalyticsAvailability availability) {
            seen = availability;
            answeredOn = std::this_thread::get_id();
        });
        EXPECT_FALSE(seen) << "never inside the call";
        // The engine runs the queue on the main thread at the start of each frame.
        EXPECT_EQ(mainThread.runPending(), 1U);
        EXPECT_EQ(answeredOn, std::this_thread::get_id());
        EXPECT_EQ(seen, enabled ? AnalyticsAvailability::Available : AnalyticsAvailability::Disabled);
        primary.logEvent("rate_us", {{"type", std::string("CAFE")}});
        EXPECT_EQ(std::filesystem::exists(folder / "analytics" / "primary.jsonl"), enabled);
    }
}

TEST_F(DesktopAnalyticsTest, TheFileRotatesOnceAtItsCap) {
    const auto settings = analytics({{DesktopAnalyticsSettings::kMaxFileBytes, "600"}});
    DesktopSecondaryAnalyticsClient secondary(settings, web, clock());
    // In the layout of the primary's journal such a line takes about 60 bytes, so forty come to
    // some 2400, four times the cap. The file must therefore rotate repeatedly, each time
    // replacing the older one.
    for (std::int64_t seq = 0; seq < 40; ++seq) secondary.reportEvent("tick", {{"seq", seq}});

    const auto file = dir / "analytics" / "secondary.jsonl";
    const auto rotated = dir / "analytics" / "secondary.jsonl.1";
    EXPECT_LE(std::filesystem::file_size(file), 600U);
    EXPECT_LE(std::filesystem::file_size(rotated), 600U);
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics" / "secondary.jsonl.2")) << "one rotation only";
    auto older = linesOf(rotated);
    const auto newer = linesOf(file);
    // The rotated file holds the earlier events, so it goes in front to give one run in the order
    // of writing.
    older.insert(older.end(), newer.begin(), newer.end());
    ASSERT_FALSE(older.empty());
    // The newest events, without a gap, ending with the last one.
    for (std::size_t i = 0; i < older.size(); ++i) {
        // How many events survive depends on the line length, so the expected number counts back
        // from the end: with 15 left, the first is 40 - 15 + 0 = 25 and the last 39.
        EXPECT_EQ(older[i]["parameters"]["seq"], 40 - static_cast<std::int64_t>(older.size()) + std::int64_t(i));
    }
}

// The server is first not there, then fails, then answers without saying what it kept, then accepts only part of
// a batch, then everything: each event arrives once, in order, and the queue ends empty.
TEST_F(DesktopAnalyticsTest, UploadsSurviveARefusingFailingAndLyingServer) {
    // Built but not started, so the address is known while connections to it are refused.
    testing::AnalyticsTestServer server(freePort());
    const auto settings =
        analytics({{DesktopAnalyticsSettings::kUrl, server.url()}, {DesktopAnalyticsSettings::kBatchSize, "4"}});
    DesktopPrimaryAnalyticsClient primary(settings, web, mainThread, clock());
    for (std::int64_t seq = 0; seq < 10; ++seq) primary.logEvent("tick", {{"seq", seq}});
    const AnalyticsUploader& uploader = *primary.recorder()->uploader();

    ASSERT_TRUE(runUntil(primary, [&] { return uploader.failuresInARow() >= 2; }));
    EXPECT_TRUE(log.contains("not sent"));
    // Measured from the last tick, which is where steady time stands when runUntil returns.
    const double firstWait = uploader.nextAttemptAt() - steady;
    EXPECT_GT(firstWait, 1.0) << "waits longer after each failure";

    // Counted on the server's threads, not the test's, hence atomic.
    std::atomic<int> answered{0};
    server.setAnswer([&](std::size_t events) -> std::pair<int, std::string> {
        // The first three answers must leave the queue as it was. With batches of four, the fourth
        // answer keeps events 0 and 1, so the next batch has to begin at 2 and not at 4.
        switch (answered++) {
            case 0: return {500, "{}"};
            case 1: return {200, "thanks"};
            case 2: return {200, R"({"accepted":7})"};  // more than it was sent: a lie
            case 3: return {200, R"({"accepted":2})"};
            default: return testing::AnalyticsTestServer::acceptAll()(events);
        }
    });
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(runUntil(primary, [&] { return primary.recorder()->outbox()->empty(); }));

    const auto kept = server.kept();
    // Exactly ten: a batch resent whole after the partial answer would bring event 1 twice, and
    // one dropped whole would lose 2 and 3.
    ASSERT_EQ(kept.size(), 10U);
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i]["parameters"]["seq"], i);
    // The claim of seven adds nothing to this count, and the partial answer adds two.
    EXPECT_EQ(uploader.acknowledgedEvents(), 10U);
    EXPECT_EQ(linesOf(dir / "analytics" / "primary.jsonl").size(), 10U) << "the local file keeps every event";

    // Later events go out at once.
    primary.logEvent("tick", {{"seq", 10}});
    // With no steady time passing per frame, a wait left over from the earlier failures would
    // never end, so this holds only if success cleared it.
    ASSERT_TRUE(runUntil(
        primary, [&] { return server.kept().size() == 11; }, 0.0));
}

TEST_F(DesktopAnalyticsTest, ADamagedOrTornQueueLineIsSkippedAndTheRestIsSent) {
    testing::AnalyticsTestServer server(freePort());
    server.setAnswer(testing::AnalyticsTestServer::acceptAll());
    ASSERT_TRUE(server.start());
    const auto queue = dir / "analytics" / "primary.outbox.jsonl";
    std::filesystem::create_directories(queue.parent_path());
    // Planted before the client exists, like the leftovers of an earlier run: one whole event, one
    // line that is not JSON, and one cut off without a newline.
    testing::writeFile(queue,
                       "{\"time\":1,\"name\":\"a\",\"parameters\":{}}\nnot json\n{\"time\":2,\"name\":\"b\",\"par");
    const auto settings = analytics({{DesktopAnalyticsSettings::kUrl, server.url()}});
    DesktopPrimaryAnalyticsClient primary(settings, web, mainThread, clock());
    // Appended behind the torn tail. It must not be joined to that fragment, or it would be lost
    // along with it.
    primary.logEvent("c", {});
    ASSERT_TRUE(runUntil(primary, [&] { return primary.recorder()->outbox()->empty(); }));
    std::vector<std::string> names;
    for (const auto& event : server.kept()) names.push_back(event["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(log.contains("damaged line"));
}

// FIFOs planted under the journals' and the queue's names (with no reader: opening one to write would wait for
// ever): every event is refused with its reason, at once, and the FIFOs are left as they are.
TEST_F(DesktopAnalyticsTest, AFifoUnderAJournalsNameIsRefusedWithoutWaiting) {
    const auto folder = dir / "analytics";
    std::filesystem::create_directories(folder);
    for (const char* name : {"primary.jsonl", "secondary.jsonl", "primary.outbox.jsonl"}) {
        ASSERT_EQ(::mkfifo((folder / name).c_str(), 0600), 0);
    }
    // The address is what gives the primary a queue, so its one event meets two FIFOs, the journal
    // and the queue, and the secondary's event meets the third.
    const auto settings = analytics({{DesktopAnalyticsSettings::kUrl, "http://127.0.0.1:" + std::to_string(freePort())}});
    DesktopPrimaryAnalyticsClient primary(settings, web, mainThread, clock());
    DesktopSecondaryAnalyticsClient secondary(settings, web, clock());
    primary.logEvent("rate_us", {});
    secondary.reportEvent("currency_coin", {{"earn", std::int64_t{6}}});

    for (const char* name : {"primary.jsonl", "secondary.jsonl", "primary.outbox.jsonl"}) {
        EXPECT_TRUE(log.contains((folder / name).string())) << name;
        // The FIFO must not be replaced or moved aside to make room for a regular file.
        EXPECT_TRUE(std::filesystem::is_fifo(folder / name)) << name;
    }
    EXPECT_TRUE(log.contains("not a regular file"));
    // An event the queue could not write must not linger as if it were waiting to be sent.
    EXPECT_TRUE(primary.recorder()->outbox()->empty());
}

// A child process writes and sends numbered events until it is killed mid-way; a new run on the same data folder
// sends the rest. Every event written reaches the server, in order; only the batch on its way at the kill may
// arrive twice.
TEST_F(DesktopAnalyticsTest, EventsSurviveAKilledWriter) {
    constexpr int kBatch = 5;
    testing::AnalyticsTestServer server(freePort());
    server.setAnswer([](std::size_t events) {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));  // so that the kill may land while one is sent
        return testing::AnalyticsTestServer::acceptAll()(events);
    });
    ASSERT_TRUE(server.start());
    const std::string program = ANALYTICS_EVENT_WRITER;
    const std::string folder = dir.path().string();
    const std::string url = server.url();
    const std::string batch = std::to_string(kBatch);
    // posix_spawn wants pointers to mutable characters and a null at the end. The strings are
    // named locals so that the pointers stay valid through the call.
    char* const arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()),
                               const_cast<char*>(url.c_str()), const_cast<char*>(batch.c_str()), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ), 0);
    // Waits ten seconds at the least before giving up. Sixty events are twelve full batches, so
    // the kill lands well into the stream.
    for (int wait = 0; wait < 2000 && server.kept().size() < 60; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // SIGKILL cannot be caught, so the child gets no chance to flush or tidy its files.
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // Once this returns the child is gone and writes nothing more, so its files can be read and
    // taken over.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // kill also succeeds on a child that has ended but was not yet waited for; this shows that the
    // signal was what ended it.
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::size_t keptBeforeKill = server.kept().size();
    ASSERT_GE(keptBeforeKill, 60U);

    // Read before the new client opens the same folder, so it holds the child's events alone.
    const auto written = linesOf(dir / "analytics" / "primary.jsonl");
    const auto settings =
        analytics({{DesktopAnalyticsSettings::kUrl, server.url()}, {DesktopAnalyticsSettings::kBatchSize, batch}});
    DesktopPrimaryAnalyticsClient restarted(settings, web, mainThread, clock());
    ASSERT_TRUE(runUntil(restarted, [&] { return restarted.recorder()->outbox()->empty(); }));

    std::map<std::int64_t, int> arrivals;
    std::int64_t expected = 0;
    for (const auto& event : server.kept()) {
        const std::int64_t seq = event["parameters"]["seq"];
        // Only the first arrival of a number has to be the next expected one; repeats are just
        // counted. For 0 to 4, the same again, then 5, the second run is passed over and 5 is
        // still in order.
        if (++arrivals[seq] == 1) {
            EXPECT_EQ(seq, expected++) << "in order, without a gap";
        }
    }
    ASSERT_FALSE(written.empty());
    const std::int64_t lastWritten = written.back()["parameters"]["seq"];
    EXPECT_GE(expected - 1, lastWritten) << "every event in the local file reached the server";
    // An event is queued before its journal line is written, so a kill between the two leaves one
    // more in the queue: with 80 last in the file, 81 may arrive as well.
    EXPECT_LE(expected - 1, lastWritten + 1) << "at most the one queued before the file line";
    int duplicates = 0;
    for (const auto& [seq, count] : arrivals) duplicates += count - 1;
    // Copies come from a batch the server kept while the child died before taking it off the
    // queue. One batch is under way at a time, so that is five events at most.
    EXPECT_LE(duplicates, kBatch);
}

}  // namespace
}  // namespace beatfall
