/*
 * Checks how the game's configuration is accepted, stored, read back and announced, using a real
 * preference store. An answer from the server goes through saveConfig(), which refuses it unless
 * it can be read and has a usable heart60Price; getLastConfig() later parses the stored text and
 * falls back to the built-in defaults. All of these are static calls that find the store through
 * the installed GameContext, so the fixture must install one before a test calls them. The
 * announcement depends on an acceptance within the present context, not on what the store holds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/storage/PreferenceStore.h"
#include "game/ConfigData.h"
#include "game/ConfigFormatError.h"
#include "game/GameContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using OrderedJson = nlohmann::ordered_json;

// The configuration on a real preference store in a fresh data folder.
class ConfigDataTest : public ::testing::Test {
protected:
    // The body runs once all the members are built, so scope has already installed context when
    // its store is filled in.
    ConfigDataTest() { openStore(); }

    // Also serves as a restart: a second call reopens the same folder. The reset() comes first
    // because a plain assignment would build the new store while the old one is still open on the
    // same files. The context holds a bare pointer, which must be renewed each time or it would
    // point at the destroyed store.
    void openStore() {
        store.reset();
        store = std::make_unique<PreferenceStore>(dataDir.path());
        context.preferences = store.get();
    }

    // The order of these members matters, as they are destroyed from the last to the first: the
    // scope leaves the context, then the context goes, then the store closes, and only then is the
    // folder it writes to removed.
    testing::TempDir dataDir;
    std::unique_ptr<PreferenceStore> store;
    GameContext context;
    GameContext::Scope scope{context};
};

TEST_F(ConfigDataTest, NothingStoredGivesTheBuiltInDefaults) {
    const ConfigData config = ConfigData::getLastConfig();
    EXPECT_EQ(config.errorLevel1Count, 3);
    EXPECT_EQ(config.errorLevel2Count, 2);
    EXPECT_EQ(config.visualItemFlowerOff, 100);
    EXPECT_EQ(config.heart60Price, 1200);
    EXPECT_EQ(config.percentOfShowAddInError, 30);
    EXPECT_EQ(config.dialog, "");
    const std::vector<int> rewards{config.reward1, config.reward2,  config.reward3,  config.reward4,
                                   config.reward5, config.reward6,  config.reward7,  config.reward8,
                                   config.reward9, config.reward10, config.reward11, config.reward12};
    EXPECT_EQ(rewards, (std::vector<int>{1, 3, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}));
}

TEST_F(ConfigDataTest, AnAcceptedAnswerIsStoredVerbatimAndReadBackAfterARestart) {
    const std::string answer =
        R"({ "heart60Price": 900, "reward12": 50, "dialog": "به‌روزرسانی جدید", "extra": [1] })";
    ASSERT_TRUE(ConfigData::saveConfig(answer));
    // The text is kept as it came, with its spaces and the unknown "extra" key, and not rewritten
    // from the parsed fields.
    EXPECT_EQ(store->getString(ConfigData::kPreferenceKey, ""), answer);

    openStore();
    const ConfigData config = ConfigData::getLastConfig();
    EXPECT_EQ(config.heart60Price, 900);
    EXPECT_EQ(config.reward12, 50);
    EXPECT_EQ(config.dialog, "به‌روزرسانی جدید");
    EXPECT_EQ(config.reward11, 22) << "absent keys keep their defaults";
}

TEST_F(ConfigDataTest, AnswersWithoutAHeart60PriceOrUnreadableAreIgnored) {
    // A price of 1 is enough to be accepted. The error count of 9 differs both from the default 3
    // and from the 1 in the refused answers, so the check below can tell which configuration is in
    // force.
    ASSERT_TRUE(ConfigData::saveConfig(R"({"heart60Price":1,"errorLevel1Count":9})"));
    // A price of 0 is treated like a missing one. The other answers are cut-off JSON, an array and
    // an empty text; saveConfig() reports these by returning false and does not throw.
    for (const char* answer : {R"({"heart60Price":0,"errorLevel1Count":1})", R"({"errorLevel1Count":1})",
                               "{\"heart60Price\":", "[1,2]", ""}) {
        SCOPED_TRACE(answer);
        EXPECT_FALSE(ConfigData::saveConfig(answer));
        EXPECT_EQ(ConfigData::getLastConfig().errorLevel1Count, 9) << "the previous configuration stays";
    }
    const ConfigData onlyPrice = ConfigData::getLastConfig();
    EXPECT_EQ(onlyPrice.heart60Price, 1);
    EXPECT_EQ(onlyPrice.visualItemFlowerOff, 100);
}

// Each bad value costs only its own field. 3.5 has a fraction, 1e12 is too large for an int, and
// 4294967296 is 2 to the 32nd, which would wrap to 0 if it were cut down to 32 bits, so reward7
// keeps 14. Only the kind and the int range are checked: -4 is taken as it is.
TEST_F(ConfigDataTest, ValuesOfTheWrongKindKeepTheirDefaults) {
    const ConfigData config = ConfigData::fromJson(
        R"({"reward1":"ten","reward2":3.5,"reward3":1e12,"reward4":9.0,"reward5":null,"reward6":-4,)"
        R"("reward7":4294967296,"dialog":7,"unknown":{"a":1}})");
    EXPECT_EQ(config.reward1, 1);
    EXPECT_EQ(config.reward2, 3);
    EXPECT_EQ(config.reward3, 6);
    EXPECT_EQ(config.reward4, 9) << "a whole number written with a fraction part is still that number";
    EXPECT_EQ(config.reward5, 10);
    EXPECT_EQ(config.reward6, -4);
    EXPECT_EQ(config.reward7, 14);
    EXPECT_EQ(config.dialog, "");
    // Text that is no JSON object has no fields to fall back on one by one, so fromJson() throws
    // and leaves the choice to its caller.
    EXPECT_THROW(ConfigData::fromJson("not json"), ConfigFormatError);
    EXPECT_THROW(ConfigData::fromJson("\"text\""), ConfigFormatError);
}

TEST_F(ConfigDataTest, EveryFieldIsWrittenInDeclaredOrderAndReadBack) {
    const OrderedJson defaults = OrderedJson::parse(ConfigData{}.toJson());
    // A new field has to raise this count as well as be read and written. The ordered JSON type
    // keeps keys as they were written, which makes the checks by position below possible.
    ASSERT_EQ(defaults.size(), 74U);
    EXPECT_EQ(defaults.begin().key(), "adLimitTimeAfterShowInSec");
    EXPECT_EQ((--defaults.end()).key(), "visualItemGoldenSunOff");
    std::vector<std::string> keys;
    for (const auto& [key, value] : defaults.items()) keys.push_back(key);
    EXPECT_EQ(keys[25], "percentOfShowAddInError");
    // The one text field stands among the numbers, so its place is checked together with both
    // neighbours.
    EXPECT_EQ(keys[26], "dialog");
    EXPECT_EQ(keys[27], "errorLevel1Count");

    // Every number one more than its default: a field missing from reading or writing shows up here.
    OrderedJson changed = defaults;
    for (auto& [key, value] : changed.items()) {
        // For example errorLevel1Count goes in as 4 instead of 3. If reading skipped it, it would
        // come back as 3 and the comparison below would fail. The dialog is a string, so this step
        // passes it over and it gets its own value afterwards.
        if (value.is_number_integer()) value = value.get<int>() + 1;
    }
    changed["dialog"] = "سلام";
    const ConfigData parsed = ConfigData::fromJson(changed.dump());
    EXPECT_EQ(OrderedJson::parse(parsed.toJson()), changed);
    EXPECT_EQ(ConfigData::fromJson(parsed.toJson()), parsed);
}

TEST_F(ConfigDataTest, ACorruptStoredConfigurationGivesTheDefaultsAndIsReported) {
    // The first text is cut off before its closing brace, the second is valid JSON but no object.
    // They are put into the store directly, since saveConfig() would refuse them.
    for (const auto& corrupt : {std::string("{\"heart60Price\": 5"), std::string("[]")}) {
        store->setString(ConfigData::kPreferenceKey, corrupt);
        // Made anew for each text, so an error logged for the first cannot satisfy the check for
        // the second.
        testing::LogCapture log;
        EXPECT_EQ(ConfigData::getLastConfig(), ConfigData{}) << corrupt;
        EXPECT_TRUE(log.containsAtLeast(LogLevel::Error)) << corrupt;
    }
    store->setInt(ConfigData::kPreferenceKey, 5);
    EXPECT_EQ(ConfigData::getLastConfig(), ConfigData{}) << "a value of the other type";

    // A context without a store hides the fixture's until the end of the test. Reading still gives
    // defaults, and an otherwise acceptable answer is turned down because there is nowhere to keep
    // it.
    GameContext empty;
    GameContext::Scope noStore(empty);
    testing::LogCapture log;
    EXPECT_EQ(ConfigData::getLastConfig(), ConfigData{});
    EXPECT_FALSE(ConfigData::saveConfig(R"({"heart60Price":1})"));
    EXPECT_TRUE(log.containsAtLeast(LogLevel::Error));
}

TEST_F(ConfigDataTest, TheAnnouncementArrivesOnceAConfigurationIsAccepted) {
    std::vector<std::string> first;
    std::vector<std::string> second;
    // Nothing has been accepted yet in this context, so the callback waits. There is room for one
    // waiting callback only, and the next call takes its place.
    ConfigData::getDialogString([&](const std::string& text) { first.push_back(text); });
    ConfigData::getDialogString([&](const std::string& text) { second.push_back(text); });
    EXPECT_FALSE(ConfigData::saveConfig(R"({"heart60Price":0,"dialog":"ignored"})"));
    EXPECT_TRUE(second.empty());

    ASSERT_TRUE(ConfigData::saveConfig(R"({"heart60Price":1200,"dialog":"خبر"})"));
    EXPECT_TRUE(first.empty()) << "the later callback replaced the earlier one";
    EXPECT_EQ(second, std::vector<std::string>{"خبر"});

    std::vector<std::string> late;
    ConfigData::getDialogString([&](const std::string& text) { late.push_back(text); });
    EXPECT_EQ(late, std::vector<std::string>{"خبر"}) << "after acceptance it fires at once";
    // The callbacks hold references to vectors that end with this test. Passing nullptr last hands
    // over an empty callback, which must be accepted even though the announcement is already
    // known.
    ConfigData::getDialogString(nullptr);
}

TEST_F(ConfigDataTest, AStoredConfigurationFromAnEarlierRunDoesNotAnnounce) {
    ASSERT_TRUE(ConfigData::saveConfig(R"({"heart60Price":1200,"dialog":"old"})"));
    GameContext nextRun;  // a new run on the same store, whose fetch fails
    nextRun.preferences = store.get();
    const GameContext::Scope nextRunScope(nextRun);
    // The store holds an accepted configuration, yet the new context does not count as loaded:
    // acceptance belongs to the run, the text to the store.
    EXPECT_FALSE(ConfigData::isLoaded());
    bool announced = false;
    ConfigData::getDialogString([&](const std::string&) { announced = true; });
    EXPECT_FALSE(announced);
    EXPECT_EQ(ConfigData::getLastConfig().dialog, "old") << "other readers still use it";
}

}  // namespace
}  // namespace beatfall
