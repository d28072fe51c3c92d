// The menu's categories pane against a real HTTP server on 127.0.0.1: the stored list shows at once while a newer
// server list is stored for next time, the retry panel comes only when nothing was stored and the server failed,
// covers come from the cache without a request, download straight into it under a safe name and leave nothing
// when they fail, and a tile opens one list page at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CatalogueFolder.h"
#include "CatalogueServer.h"
#include "catalogue/CameraListScript.h"
#include "catalogue/CategoryItemScript.h"
#include "catalogue/CategoryPageScript.h"
#include "catalogue/DownloadHelper.h"
#include "catalogue/rules/ContentAddresses.h"
#include "economy/rules/DBUtils.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "game/ContentCache.h"
#include "screens/MenuScreenLayout.h"
#include "support/FileText.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

using testing::CatalogueFolder;
using testing::CatalogueServer;

// The id of the second category in the folder's list, repeated here so that tests can work out
// where its cover goes.
constexpr const char* kHostileId = "../../evil name";

// A whole picture the build made, served as the categories' covers.
std::string picture() { return testing::readFile(Paths::defaultAssetsDir() / "images/shining_circle_1.png"); }

std::vector<std::string> namesOf(const std::vector<CategoryItemScript*>& tiles) {
    std::vector<std::string> names;
    for (const CategoryItemScript* tile : tiles) names.push_back(tile->title->label->text);
    return names;
}

// Each test gets its own catalogue, server and harness, with the app pointed at the server before
// any pane opens. Tests set up stored lists, cached covers and server misbehaviour first and call
// openPane after that, because opening the pane starts its requests.
class CategoryPage : public ::testing::Test {
protected:
    CategoryPage() : server(folder) {
        folder.write("images/cat_pop.jpg", picture());
        folder.write("images/x.jpg", picture());
        harness.engine().settings().set(ContentAddresses::kSetting, server.base());
        DownloadHelper::createIn(harness.engine().screens().persistent());
        MenuScreenLayout::registerWith(harness.engine());
    }

    // The menu, its list tab tapped: the categories pane starts.
    CategoryPageScript& openPane() {
        // Loading the screen builds it anew, so a test that opens the pane again must use the
        // reference this call returns. The tab's handler is called directly, and about two frames
        // at 60 a second let the pane start without giving the server's answer a real wait.
        harness.loadScreen(MenuScreenLayout::kScreenName);
        harness.scene().canvas().find("Tabbar/ListTab")->button->onClick();
        harness.runFor(2.0 / 60);
        return *harness.scene().canvas().find(MenuScreenLayout::kCategoryPane)->getComponent<CategoryPageScript>();
    }

    bool runUntil(const std::function<bool()>& condition, double realSeconds = 20) {
        return harness.runUntilInRealTime(condition, realSeconds);
    }

    // Compares the path alone, so a ranged request counts like a whole one. The server notes a
    // request before it answers, so a count of 1 does not mean that the client has the answer.
    int requestsFor(const std::string& path) const {
        int count = 0;
        for (const CatalogueServer::Request& request : server.requests()) count += request.path == path ? 1 : 0;
        return count;
    }

    static std::filesystem::path coverOf(const std::string& id) {
        return ContentCache::onDevice().categoryCoverFile(id);
    }

    // The order matters: the server keeps a reference to the folder, so the folder is built before
    // it and destroyed after it.
    testing::ScreenHarness harness;
    CatalogueFolder folder;
    CatalogueServer server;
};

TEST_F(CategoryPage, AStoredListShowsAtOnceAndTheServersNewerListIsStoredForTheNextVisit) {
    // The stored list differs from the server's in both name and length, so the checks below can
    // tell which of the two is on screen.
    DBUtils::addOrUpdateCategories({CategoryItem{
        .id = "rock", .name = "راک", .icon = "images/cat_pop.jpg", .musicList = CatalogueFolder::songListPath()}});
    CategoryPageScript& page = openPane();
    EXPECT_EQ(namesOf(page.tiles()), std::vector<std::string>{"راک"}) << "the stored list, in its first frames";
    EXPECT_FALSE(page.wating->activeSelf()) << "no loading look waits on the server";
    EXPECT_TRUE(page.gridLayoutGroup->activeSelf());

    ASSERT_TRUE(runUntil([&] { return DBUtils::getCategories().size() == 2; })) << "the server's list is stored";
    EXPECT_EQ(DBUtils::getCategories().front().id, "pop");
    // Gives the pane frames in which it could wrongly swap its tiles after the new list was
    // stored.
    harness.runFor(0.2);
    EXPECT_EQ(namesOf(page.tiles()), std::vector<std::string>{"راک"}) << "and not shown now";
}

// Which look the pane ends in, by what was stored and what the server does.
TEST_F(CategoryPage, TheRetryPanelShowsOnlyWhenNothingWasStoredAndTheServerFailed) {
    struct Case {
        bool stored;
        bool serverFails;
        bool retry;
    };
    // The fourth combination, a stored list and a working server, is the test above. One server
    // runs through the rounds, so each sets its answer explicitly.
    for (const Case& c : {Case{false, true, true}, Case{true, true, false}, Case{false, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored << ", server fails " << c.serverFails);
        DBUtils::addOrUpdateCategories(c.stored ? std::vector<CategoryItem>{{.id = "rock", .name = "راک"}}
                                                : std::vector<CategoryItem>{});
        if (c.serverFails) {
            server.answer("/api/e/categories_Caffe.css", 503, "down");
        } else {
            server.serveFile("/api/e/categories_Caffe.css");
        }
        CategoryPageScript& page = openPane();
        // With a stored list the loading look is gone at once, so waiting on it alone would check
        // the panel before the server had failed; answered() holds the test until the server's
        // outcome is known.
        ASSERT_TRUE(runUntil([&] { return page.answered() && !page.wating->activeSelf(); }));
        harness.runFor(0.3);
        EXPECT_EQ(page.retryPanel->activeSelf(), c.retry);
        EXPECT_EQ(page.gridLayoutGroup->activeSelf(), !c.retry);
        EXPECT_EQ(page.tiles().empty(), c.retry);
    }
}

TEST_F(CategoryPage, ARetryAfterTheFailureShowsTheServersList) {
    server.answer("/api/e/categories_Caffe.css", 503, "down");
    CategoryPageScript& page = openPane();
    ASSERT_TRUE(runUntil([&] { return page.retryPanel->activeSelf(); }));
    // The 503 stays in force until it is lifted, so this has to come before the tap or the retry
    // would fail as well.
    server.serveFile("/api/e/categories_Caffe.css");
    page.retryPanel->find("Retry")->button->onClick();
    // Checked with no frame run since the tap: the handler itself must switch the looks.
    EXPECT_TRUE(page.wating->activeSelf()) << "loading again";
    EXPECT_FALSE(page.retryPanel->activeSelf());
    ASSERT_TRUE(runUntil([&] { return page.tiles().size() == 2; }));
    EXPECT_FALSE(page.retryPanel->activeSelf());
}

TEST_F(CategoryPage, ACachedCoverShowsWithoutARequestAndADownloadedOneLandsInTheCache) {
    // Put in place before the pane opens, so the first tile finds its cover when it is bound.
    testing::writeFile(coverOf("pop"), picture());
    CategoryPageScript& page = openPane();
    // Waiting for the second tile's downloaded cover gives a needless request for the first one
    // time to reach the server, which makes the count of 0 below mean something.
    ASSERT_TRUE(runUntil([&] { return page.tiles().size() == 2 && page.tiles()[1]->showsCover(); }));
    EXPECT_TRUE(page.tiles()[0]->showsCover());
    EXPECT_EQ(page.tiles()[0]->icon->sprite->image, coverOf("pop").string());
    EXPECT_EQ(requestsFor("/images/cat_pop.jpg"), 0) << "the cached cover needs no request";
    EXPECT_EQ(requestsFor("/images/x.jpg"), 1);
}

TEST_F(CategoryPage, AHostileCategoryIdsCoverGoesUnderASafeNameInTheCoversFolder) {
    CategoryPageScript& page = openPane();
    ASSERT_TRUE(runUntil([&] { return page.tiles().size() == 2 && page.tiles()[1]->showsCover(); }));
    const std::filesystem::path cover = coverOf(kHostileId);
    EXPECT_EQ(cover.parent_path(), ContentCache::onDevice().categoryDirectory());
    EXPECT_EQ(cover.filename().string(), ContentCache::categoryCoverName(kHostileId) + ".jpg");
    // The first slash, space or dot must be the dot of the extension. In cat_pop.jpg, 11
    // characters long, it stands at index 7, which is 11 - 4.
    EXPECT_EQ(cover.filename().string().find_first_of("/ ."), cover.filename().string().size() - 4) << cover;
    EXPECT_EQ(testing::readFile(cover), picture());
    const std::filesystem::path images = ContentCache::onDevice().categoryDirectory();
    EXPECT_FALSE(std::filesystem::exists(images / ("cat_" + std::string(kHostileId) + ".jpg")));
    // The id used raw with .jpg added would climb two folders up from the covers, to the path
    // checked here.
    EXPECT_FALSE(std::filesystem::exists(images.parent_path().parent_path() / "evil name.jpg"));
}

TEST_F(CategoryPage, AFailedCoverLeavesNoFileAndThePlaceholder) {
    server.answer("/images/x.jpg", 404, "<html>not here</html>");
    // The answer declares the picture's full length but ends after 100 bytes, so this cover fails
    // in transfer while the other fails by its status.
    server.cutOffOnce("/images/cat_pop.jpg", 100);
    CategoryPageScript& page = openPane();
    ASSERT_TRUE(runUntil([&] { return requestsFor("/images/x.jpg") == 1 && requestsFor("/images/cat_pop.jpg") == 1; }));
    // The requests are counted when they arrive, so the failures may still be on their way to the
    // tiles.
    harness.runFor(0.5);
    for (CategoryItemScript* tile : page.tiles()) {
        EXPECT_FALSE(tile->showsCover()) << tile->currentCategoryItem()->id;
        EXPECT_EQ(tile->icon->sprite->shape, tile->notLoadedTexture.shape);
    }
    EXPECT_FALSE(std::filesystem::exists(coverOf("pop"))) << "a cut-off cover";
    EXPECT_FALSE(std::filesystem::exists(coverOf(kHostileId))) << "an error page";
    // Stricter than the two checks above: a partial file under another name would fail it too. The
    // folder itself must exist, because is_empty throws on a missing path.
    EXPECT_TRUE(std::filesystem::is_empty(ContentCache::onDevice().categoryDirectory()));
}

TEST_F(CategoryPage, ACachedCoverThatIsNoWholePictureIsDeletedAndFetchedAgain) {
    // Begins like a PNG and then breaks off, so neither the file's presence nor its first bytes
    // are enough to accept it.
    testing::writeFile(coverOf("pop"), "\x89PNG cut off");
    CategoryPageScript& page = openPane();
    ASSERT_TRUE(runUntil([&] { return !page.tiles().empty() && page.tiles()[0]->showsCover(); }));
    EXPECT_EQ(requestsFor("/images/cat_pop.jpg"), 1);
    EXPECT_EQ(testing::readFile(coverOf("pop")), picture());
}

TEST_F(CategoryPage, ACoverThatComesAfterItsTileWasBoundAgainIsNotShownOnIt) {
    // Slows the cover so that its tile can be bound to another category while the download still
    // runs.
    server.pace("/images/cat_pop.jpg");
    CategoryPageScript& page = openPane();
    ASSERT_TRUE(runUntil([&] { return page.tiles().size() == 2 && requestsFor("/images/cat_pop.jpg") == 1; }));
    CategoryItemScript& tile = *page.tiles()[0];
    // The folder has no missing.jpg, so the new category gets no cover of its own and any cover
    // seen on the tile would be the late one.
    const CategoryItem other{.id = "jazz", .name = "جاز", .icon = "images/missing.jpg", .musicList = ""};
    tile.setCategory(other, page);
    // The finished file in the cache marks the end of the old download; the frames after it let
    // its callback reach the tile.
    ASSERT_TRUE(runUntil([&] { return std::filesystem::exists(coverOf("pop")); })) << "the download goes on";
    harness.runFor(0.3);
    EXPECT_FALSE(tile.showsCover());
    EXPECT_EQ(tile.title->label->text, "جاز");
}

TEST_F(CategoryPage, ATileOpensOneListPageAndASecondTapWhileItIsOpenIsIgnored) {
    CategoryPageScript& page = openPane();
    ASSERT_TRUE(runUntil([&] { return page.tiles().size() == 2; }));
    // No frame runs between the two taps, so the first must count as open at once. The title below
    // shows that the first tile's page won.
    page.tiles()[0]->onClick();
    page.tiles()[1]->onClick();
    CameraListScript* list = page.openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->title->label->text, "پاپ");
    int pages = 0;
    for (const auto& child : page.node().children()) pages += child->name() == CameraListScript::kNodeName ? 1 : 0;
    EXPECT_EQ(pages, 1);

    list->onBackClicked();
    harness.runFor(0.05);
    EXPECT_EQ(page.openList(), nullptr) << "back uncovers the categories";
    // The tile that was ignored before opens now, which shows that closing the page lifted the
    // block.
    page.tiles()[1]->onClick();
    ASSERT_NE(page.openList(), nullptr);
    EXPECT_EQ(page.openList()->title->label->text, "غریبه");
}

}  // namespace
}  // namespace beatfall
