/*
 * Checks how addresses in a catalogue are built and which of them may be followed. A
 * ContentAddresses object is made from a base, either a web address or a local folder, and follow
 * turns an address from a list into a full one, or returns nothing and fills in the reason. The
 * tests cover the form of the address first and then real links on disk, where the text looks
 * harmless but the file lies elsewhere. The last one ties the folder installed beside the program
 * to the same rules.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "catalogue/rules/ContentAddresses.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

TEST(ContentAddresses, ServerAddressesGetAFreshNonceJoinedByQuestionMarkOrAmpersand) {
    // The base ends in a slash, yet the joined addresses have no double one.
    const ContentAddresses server("https://cdn.example.com/beatfall/");
    EXPECT_EQ(server.categoryList("abc"), "https://cdn.example.com/beatfall/api/e/categories_Caffe.css?id=abc");
    EXPECT_EQ(server.configuration("abc"), "https://cdn.example.com/beatfall/api/e/config.css?id=abc");
    // A cover gets no nonce, unlike the lists and the configuration.
    EXPECT_EQ(server.songCover(27), "https://cdn.example.com/beatfall/images/27.jpg");
    // The address already has a question mark, so the nonce is joined with an ampersand.
    EXPECT_EQ(ContentAddresses::withNonce("http://h/list.css?page=2", "n"), "http://h/list.css?page=2&id=n");

    std::set<std::string> nonces;
    for (int i = 0; i < 50; ++i) {
        const std::string nonce = ContentAddresses::newNonce();
        // 32 hexadecimal digits are 128 bits, so a repeat among 50 nonces would mean they are not
        // fresh.
        ASSERT_EQ(nonce.size(), 32U);
        EXPECT_EQ(nonce.find_first_not_of("0123456789abcdef"), std::string::npos) << nonce;
        nonces.insert(nonce);
    }
    EXPECT_EQ(nonces.size(), 50U);
}

TEST(ContentAddresses, OnlyWebAddressesAreFollowedAndFilesOnlyInsideAFileCatalogue) {
    struct Case {
        const char* base;
        const char* address;
        const char* followed;  // null: refused
    };
    // Some pairs show where the borders lie. A path with a leading slash still goes below the
    // base's own path, not to the top of the host. An escaped "..", or an escaped slash beside
    // one, is refused just like the plain form, while an escaped space is accepted and stays
    // escaped. A folder that merely begins with the catalogue's name is outside it. A file
    // catalogue may point to the web but not the other way round, and a base that is itself
    // unusable refuses even a good address.
    for (const Case& c : std::vector<Case>{
             {"https://cdn.example.com/c", "https://other.example.com/a.mp3", "https://other.example.com/a.mp3"},
             {"https://cdn.example.com/c", "HTTP://other.example.com/a.mp3", "HTTP://other.example.com/a.mp3"},
             {"https://cdn.example.com/c", "musics/5.mp3", "https://cdn.example.com/c/musics/5.mp3"},
             {"https://cdn.example.com/c", "/api/e/5.txt", "https://cdn.example.com/c/api/e/5.txt"},
             {"https://cdn.example.com/c", "file:///etc/passwd", nullptr},
             {"https://cdn.example.com/c", "ftp://cdn.example.com/5.mp3", nullptr},
             {"https://cdn.example.com/c", "javascript:alert(1)", nullptr},
             {"https://cdn.example.com/c", "http://a b/5.mp3", nullptr},
             {"https://cdn.example.com/c", "https:/,cdn.example.com/5.mp3", nullptr},
             {"https://cdn.example.com/c", "http:///5.mp3", nullptr},
             {"https://cdn.example.com/c", "", nullptr},
             {"file:///srv/catalogue", "file:///srv/catalogue/musics/5.mp3", "file:///srv/catalogue/musics/5.mp3"},
             {"file:///srv/catalogue", "musics/5.mp3", "file:///srv/catalogue/musics/5.mp3"},
             {"file:///srv/catalogue", "file:///srv/catalogue/../secret", nullptr},
             {"file:///srv/catalogue", "../../etc/passwd", nullptr},
             {"file:///srv/catalogue", "musics/%2e%2e/x", nullptr},
             {"file:///srv/catalogue", "musics/..%2f..%2fetc/passwd", nullptr},
             {"file:///srv/catalogue", "musics/%00.mp3", nullptr},
             {"file:///srv/catalogue", "musics/a%20b.mp3", "file:///srv/catalogue/musics/a%20b.mp3"},
             {"file:///srv/catalogue", "file:///srv/catalogue-other/5.mp3", nullptr},
             {"file:///srv/catalogue", "file:///etc/passwd", nullptr},
             {"file:///srv/catalogue", "https://cdn.example.com/5.mp3", "https://cdn.example.com/5.mp3"},
             {"", "https://cdn.example.com/5.mp3", nullptr},
             {"gopher://old.example.com", "https://cdn.example.com/5.mp3", nullptr},
             {"https:cdn.example.com", "https://cdn.example.com/5.mp3", nullptr},
         }) {
        std::string why;
        const std::optional<std::string> followed = ContentAddresses(c.base).follow(c.address, why);
        if (c.followed == nullptr) {
            EXPECT_FALSE(followed) << c.base << " + " << c.address << " gave " << followed.value_or("");
            // A refusal must come with a reason.
            EXPECT_FALSE(why.empty()) << c.address;
        } else {
            // On a wrong refusal the reason takes the place of the address, so the failure message
            // shows it.
            EXPECT_EQ(followed.value_or("(refused: " + why + ")"), c.followed) << c.base << " + " << c.address;
        }
    }
}

// A catalogue folder on disk whose links lead inside it and out of it: an address is followed only where its
// file really is inside.
TEST(ContentAddresses, AFileAddressThroughALinkOutOfTheCatalogueIsRefused) {
    namespace fs = std::filesystem;
    testing::TempDir folder;
    const fs::path catalogue = folder / "catalogue";
    fs::create_directories(catalogue / "musics");
    fs::create_directories(catalogue / "shared");
    fs::create_directories(folder / "private");
    testing::writeFile(folder / "private" / "secret.txt", "not for the game");
    testing::writeFile(catalogue / "shared" / "5.mp3", "ID3");
    // A relative link is resolved from the folder that holds it, here musics, so this one stays
    // inside the catalogue and the next one leaves it.
    fs::create_symlink("../shared/5.mp3", catalogue / "musics" / "5.mp3");
    fs::create_symlink("../../private/secret.txt", catalogue / "musics" / "6.mp3");
    // Here the whole folder is a link. The address of a picture that does not exist in it is
    // refused as well, because its folder already lies outside.
    fs::create_symlink(folder / "private", catalogue / "images");
    // Leads two levels up to the temporary folder itself, so a path through it can reach the
    // private folder without any ".." in the address.
    fs::create_symlink("../..", catalogue / "musics" / "up");

    // The catalogue's address is built from the folder above it, in the same way as for an
    // installed game.
    const ContentAddresses addresses(ContentAddresses::installedCatalogue(folder.path()));
    for (const auto& [address, followed] : std::vector<std::pair<std::string, bool>>{
             {"musics/5.mp3", true},
             {"musics/7.mp3", true},  // not there (yet): the download says so
             {"musics/6.mp3", false},
             {"images/secret.txt", false},
             {"images/12.jpg", false},
             {"musics/up/private/secret.txt", false},
         }) {
        std::string why;
        const std::optional<std::string> result = addresses.follow(address, why);
        EXPECT_EQ(result.has_value(), followed) << address << ": " << why;
        if (!followed) {
            // The text is checked so that a refusal for some other reason, such as a malformed
            // address, does not pass for this one.
            EXPECT_NE(why.find("outside the catalogue"), std::string::npos) << why;
        }
    }
}

TEST(ContentAddresses, TheInstalledCatalogueIsAFileAddressBesideTheProgram) {
    EXPECT_EQ(ContentAddresses::installedCatalogue("/opt/beatfall/bin"), "file:///opt/beatfall/bin/catalogue");
    // The space is escaped and the "." step is dropped, which gives one clean form to compare
    // other addresses with.
    EXPECT_EQ(ContentAddresses::installedCatalogue("/opt/my games/./bin"), "file:///opt/my%20games/bin/catalogue");
    // The escaped result must itself be accepted as a base, or a game installed in a folder with a
    // space in its name would have no catalogue.
    EXPECT_TRUE(ContentAddresses(ContentAddresses::installedCatalogue("/opt/my games")).baseProblem().empty());
}

}  // namespace
}  // namespace beatfall
