/*
 * Exercises AndroidCaller::encrypt and decrypt as a pair: text is sealed under the base64 key of
 * the current NativeModuleContext and opens again under the same key. The fixture sets a random
 * key for each test, and a nested ScopedContext swaps in another key until its block ends. Sealed
 * text that cannot be opened gives CipherError, and an unusable key gives CipherKeyError.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <string>
#include <vector>

#include "engine/Settings.h"
#include "services/AndroidCaller.h"
#include "services/NativeModuleError.h"

namespace beatfall {
namespace {

// The length from libsodium counts the terminating NUL, which pop_back() removes: 32 bytes need a
// buffer of 45 and leave 44 characters.
std::string base64Of(const std::vector<unsigned char>& bytes) {
    std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();
    return text;
}

// The size parameter lets a test build well-formed base64 of a wrong key length.
std::string randomKey(std::size_t size = 32) {
    std::vector<unsigned char> bytes(size);
    randombytes_buf(bytes.data(), bytes.size());
    return base64Of(bytes);
}

const std::string kPersianLevel = R"({"title":"آهنگ اول","beatList":[1,2]})";

class LevelCipherTest : public ::testing::Test {
protected:
    // sodium_init() returns 1 when the library is already initialized and -1 on failure, hence the
    // test for at least 0. Suite set-up runs before the first fixture object, so it precedes the
    // randomKey() call in the member below.
    static void SetUpTestSuite() { ASSERT_GE(sodium_init(), 0); }

    AndroidCaller::ScopedContext context{NativeModuleContext{{}, randomKey()}};
};

TEST_F(LevelCipherTest, RoundTripGivesBackTheExactText) {
    // The last entry passes its length of 10, because a string built from the bare literal would
    // end at the NUL after three characters.
    const std::vector<std::string> texts = {
        kPersianLevel,
        "",
        "line one\nline two\n",  // the plain text's own line breaks are not the tolerated one
        std::string(200000, 'x') + "پایان",
        std::string("nul\0inside", 10),
    };
    for (const std::string& text : texts) {
        const std::string sealed = AndroidCaller::encrypt(text);
        EXPECT_EQ(sealed.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos)
            << "enciphered text must be one line of standard base64";
        EXPECT_EQ(AndroidCaller::decrypt(sealed), text) << text.substr(0, 40);
    }
}

TEST_F(LevelCipherTest, EachEncipheringUsesAFreshNonce) {
    // Text and key are the same in both calls, so a repeated nonce would show up as equal results.
    EXPECT_NE(AndroidCaller::encrypt(kPersianLevel), AndroidCaller::encrypt(kPersianLevel));
}

TEST_F(LevelCipherTest, AcceptsExactlyOneTrailingLineBreak) {
    struct Case {
        // A std::string and not a C string, so that the suffix made of a single NUL keeps its
        // length of 1.
        std::string suffix;
        bool accepted;
    };
    const std::string sealed = AndroidCaller::encrypt(kPersianLevel);
    for (const Case& c : {Case{"\n", true}, Case{"\r\n", true}, Case{"\n\n", false}, Case{"\r\n\r\n", false},
                          Case{"\r\n\n", false}, Case{"\r", false}, Case{" ", false}, Case{" \n", false},
                          Case{"x", false}, Case{"=", false}, Case{std::string(1, '\0'), false}}) {
        const std::string input = sealed + c.suffix;
        if (c.accepted) {
            EXPECT_EQ(AndroidCaller::decrypt(input), kPersianLevel);
        } else {
            EXPECT_THROW(AndroidCaller::decrypt(input), CipherError) << "suffix of " << c.suffix.size() << " chars";
        }
    }
    // The tolerance covers the end of the text and not its start.
    EXPECT_THROW(AndroidCaller::decrypt("\n" + sealed), CipherError);
}

TEST_F(LevelCipherTest, AlteredOrCutTextIsRejected) {
    const std::string sealed = AndroidCaller::encrypt(kPersianLevel);
    // Padding may follow the last character that carries data. Where it does, that character has
    // spare low bits, so a change may touch bits that decode to nothing, and this too must be
    // refused.
    const std::size_t lastData = sealed.find_last_not_of('=');
    std::vector<std::string> damaged;
    for (std::size_t at : {std::size_t{0}, sealed.size() / 2, lastData, sealed.size() - 1}) {
        std::string changed = sealed;
        // Writing 'B' where an 'A' already stands makes sure that each copy really differs from
        // the sealed text.
        changed[at] = changed[at] == 'A' ? 'B' : 'A';
        damaged.push_back(changed);
    }
    damaged.push_back(sealed.substr(0, sealed.size() - 4));  // whole base64 groups missing: still valid base64
    // Twenty characters are five whole groups, so this is still valid base64, but of just 15
    // bytes.
    damaged.push_back(sealed.substr(0, 20));
    damaged.push_back(sealed.substr(0, sealed.size() / 2) + "\n" + sealed.substr(sealed.size() / 2));
    for (const std::string& text : damaged) {
        EXPECT_THROW(AndroidCaller::decrypt(text), CipherError) << text;
    }
}

TEST_F(LevelCipherTest, ForeignTextIsRejected) {
    std::vector<unsigned char> noise(120);
    randombytes_buf(noise.data(), noise.size());
    std::string otherKeyText;
    {
        // The other key holds until the closing brace; the decrypt calls below run under the
        // fixture's key again.
        AndroidCaller::ScopedContext otherDevice(NativeModuleContext{{}, randomKey()});
        otherKeyText = AndroidCaller::encrypt(kPersianLevel);
    }
    for (const std::string& text : {base64Of(noise), otherKeyText, kPersianLevel, std::string(), std::string("\n")}) {
        EXPECT_THROW(AndroidCaller::decrypt(text), CipherError) << text;
    }
}

TEST_F(LevelCipherTest, MissingOrMalformedKeyIsAClearError) {
    // The keys of 16 and 33 bytes decode properly and fail on length alone. The last one is a good
    // key plus a line break, which is tolerated after sealed text but not in a key.
    for (const std::string& key :
         {std::string(), std::string("not a key!"), randomKey(16), randomKey(33), randomKey() + "\n"}) {
        AndroidCaller::ScopedContext badKey(NativeModuleContext{{}, key});
        for (auto call : {&AndroidCaller::encrypt, &AndroidCaller::decrypt}) {
            try {
                // The plain text is not valid sealed text either, so decrypt has to check the key
                // first to raise CipherKeyError here.
                call(kPersianLevel);
                ADD_FAILURE() << "key \"" << key << "\" was accepted";
            } catch (const CipherKeyError& error) {
                // The message must name the setting, so that whoever reads the error knows which
                // value to correct.
                EXPECT_NE(std::string(error.what()).find("levelCipherKey"), std::string::npos) << error.what();
            }
        }
    }
}

TEST_F(LevelCipherTest, ShippedSettingsKeyReadsWhatItWrote) {
    const Settings settings = Settings::load(std::filesystem::path(BEATFALL_ASSETS_DIR) / "settings.json");
    std::string sealed;
    {
        // Sealing and opening use two separate contexts built from the same settings, so the key
        // has to come out of them the same each time. The added "\n" imitates a text file's final
        // line break.
        AndroidCaller::ScopedContext authoring(NativeModuleContext::fromSettings(settings, {}));
        sealed = AndroidCaller::encrypt(kPersianLevel) + "\n";
    }
    AndroidCaller::ScopedContext device(NativeModuleContext::fromSettings(settings, {}));
    EXPECT_EQ(AndroidCaller::decrypt(sealed), kPersianLevel);
}

}  // namespace
}  // namespace beatfall
