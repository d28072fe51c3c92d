/*
 * Checks how HouseNativeAdService hands out ads from a JSON inventory, what a click may open and
 * what a load reports when the inventory cannot be read. A load does not answer by itself: its
 * callbacks wait in the MainThreadQueue until the test calls runPending(), in place of the
 * engine's frame loop. Clicks go either to the destination callback, for places inside the game,
 * or to the Platform's opener, for web addresses.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "engine/Platform.h"
#include "services/HouseNativeAdService.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

const std::filesystem::path kInventory = std::filesystem::path(BEATFALL_ASSETS_DIR) / "ads" / "inventory.json";

class HouseNativeAdsTest : public ::testing::Test {
protected:
    testing::LogCapture log;
    Platform platform;
    MainThreadQueue mainThread;
};

TEST_F(HouseNativeAdsTest, TheBuiltInInventoryServesItsAdsInTurnOnTheMainThread) {
    HouseNativeAdService service(kInventory, platform, mainThread);
    // At least two ads are needed, since the first two loads are expected to differ.
    ASSERT_GE(service.inventorySize(), 2U);
    std::vector<NativeAd> loaded;
    // Runs one time more than there are ads: with 3 in the inventory the fourth load must bring
    // the first one back.
    for (std::size_t i = 0; i <= service.inventorySize(); ++i) {
        service.load("mainPageNativePlacement", [&](const NativeAd& ad) { loaded.push_back(ad); }, {});
    }
    EXPECT_TRUE(loaded.empty()) << "never inside the call";
    mainThread.runPending();
    ASSERT_EQ(loaded.size(), service.inventorySize() + 1);
    EXPECT_NE(loaded[0].id, loaded[1].id);
    EXPECT_EQ(loaded.back().id, loaded.front().id) << "round again";
    for (const NativeAd& ad : loaded) {
        EXPECT_EQ(ad.placementId, "mainPageNativePlacement");
        EXPECT_FALSE(ad.callToAction.empty());
        EXPECT_TRUE(ad.iconUrl.starts_with("shape:")) << "drawn from the game's shapes, no image files";
        EXPECT_EQ(service.colorOf(ad).size(), 7U);
    }
}

TEST_F(HouseNativeAdsTest, AClickOpensTheGameOrAWebAddressAndNothingElse) {
    testing::TempDir folder;
    const auto record = folder / "opened.txt";
    const auto opener = folder / "opener.sh";
    // The script appends without a line end, so a second address opened by mistake would show up
    // joined to the first in the exact comparison below.
    testing::writeFile(opener, "#!/bin/sh\nprintf '%s' \"$1\" >> '" + record.string() + "'\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    platform.setUrlOpener(opener.string());
    HouseNativeAdService service(kInventory, platform, mainThread);
    std::vector<std::string> destinations;
    // Receives only what follows the scheme: "beatfall:store" arrives as "store".
    service.setOpenDestination([&](std::string_view destination) { destinations.emplace_back(destination); });

    service.recordClick(NativeAd{.id = "store", .landingUrl = "beatfall:store"});
    service.recordClick(NativeAd{.id = "script", .landingUrl = "javascript:alert(1)"});
    service.recordClick(NativeAd{.id = "file", .landingUrl = "file:///etc/passwd"});
    service.recordClick(NativeAd{.id = "page", .landingUrl = "https://beatfall.example/"});
    EXPECT_EQ(destinations, std::vector<std::string>{"store"});
    // The opener is a script that runs on its own, so its file is polled for, at most 500 times 10
    // ms.
    for (int wait = 0; wait < 500 && !std::filesystem::exists(record); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The shell creates the file before printf writes into it, so existing does not yet mean
    // filled.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(testing::readFile(record), "https://beatfall.example/");
    EXPECT_TRUE(log.contains("refused to open"));
}

TEST_F(HouseNativeAdsTest, AnUnreadableInventoryFailsEachLoadWithItsReason) {
    testing::TempDir folder;
    testing::writeFile(folder / "broken.json", "{\"Items\": [{\"id\": \"x\"");
    // Broken JSON and a missing file must both end in the failure callback, with the file's name
    // in the reason.
    for (const auto& file : {folder / "broken.json", folder / "missing.json"}) {
        HouseNativeAdService service(file, platform, mainThread);
        // Declared inside the loop, so a reason from the first file cannot pass for the second.
        std::string reason;
        service.load("categoryPageNativePlacement", {}, [&](const std::string& why) { reason = why; });
        mainThread.runPending();
        EXPECT_NE(reason.find(file.filename().string()), std::string::npos) << reason;
    }
    EXPECT_TRUE(log.contains("house ads unavailable"));
}

}  // namespace
}  // namespace beatfall
