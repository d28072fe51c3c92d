// Writes numbered analytics events through the desktop primary client, sending them as it goes, until it is
// killed: the crash test's child process. Arguments: the data folder, the analytics address, the batch size.
#include <chrono>
#include <string>
#include <thread>

#include "engine/MainThreadQueue.h"
#include "engine/Settings.h"
#include "engine/net/WebClient.h"
#include "services/DesktopPrimaryAnalyticsClient.h"

int main(int argc, char** argv) {
    using namespace beatfall;
    if (argc != 4) return 2;
    Settings settings;
    settings.set(DesktopAnalyticsSettings::kUrl, argv[2]);
    settings.set(DesktopAnalyticsSettings::kBatchSize, argv[3]);
    const auto analytics = DesktopAnalyticsSettings::from(settings, argv[1]);
    WebClient web;
    MainThreadQueue mainThread;
    const auto start = std::chrono::steady_clock::now();
    DesktopPrimaryAnalyticsClient client(analytics, web, mainThread, [] { return std::int64_t{1'700'000'000'000}; });
    for (std::int64_t seq = 0;; ++seq) {
        client.logEvent("tick", {{"seq", seq}});
        web.poll();
        client.tick(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
