/*
 * Drives a pane that is either waiting, showing its grid or offering a retry: loadData sets the
 * first look, and the content client's callbacks set one of the others. showCategories rebuilds
 * the tiles and layoutGrid places them, again after a change of the ad, because the ad pushes the
 * rows down. Tiles call back into the page to open a list or to fetch a cover. The open list is
 * looked up among the container's children instead of being remembered, so no pointer to a closed
 * page is kept.
 */
#include "catalogue/CategoryPageScript.h"

#include <exception>

#include "catalogue/CameraListScript.h"
#include "catalogue/CategoryItemScript.h"
#include "catalogue/DownloadHelper.h"
#include "economy/rules/DBUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/net/WebClient.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ScrollView.h"
#include "game/GameShapes.h"
#include "services/NativeAdService.h"
#include "shell/rules/PersianDigits.h"

namespace beatfall {
namespace {

void show(Node* node, bool visible) {
    if (node != nullptr) node->setActive(visible);
}

// Compares first, so writing the same text again leaves the label untouched.
void write(Node* node, const std::string& text) {
    if (node != nullptr && node->label && node->label->text != text) node->label->text = text;
}

}  // namespace

void CategoryPageScript::start() {
    showScore();
    fillNativePanel();
    loadData();
}

void CategoryPageScript::onEnable() {
    // The pane shows again: the score and the ad may have changed while it was hidden.
    showScore();
    fillNativePanel();
}

// A failed read leaves the number last written, not a 0.
void CategoryPageScript::showScore() {
    try {
        write(ScoreText, PersianDigits::of(DBUtils::getTrustedScore()));
    } catch (const std::exception& error) {
        Log::error("the trusted score cannot be read: ", error.what());
    }
}

void CategoryPageScript::onRefresh() { loadData(); }

void CategoryPageScript::loadData() {
    show(gridLayoutGroup, false);
    show(wating, true);
    show(retryPanel, false);
    // The running fetch is stopped before the next one starts, so a repeated refresh does not
    // leave two fetches reporting to the same pane.
    stopAllSequences();
    startSequence(fetchCategories());
}

Sequence CategoryPageScript::fetchCategories() {
    DownloadHelper* helper = DownloadHelper::Instance();
    if (helper == nullptr) {
        Log::warning("no content client: no categories to show");
        showFailure();
        co_return;
    }
    // Success can come twice in one fetch: with the player's own songs when no list is stored,
    // then with the server's categories added. showCategories therefore replaces the tiles and
    // does not append to them.
    Sequence fetch = helper->getCategoriesIEnumerator(
        [this](const std::vector<CategoryItem>& categories) { showCategories(categories); }, [this] { showFailure(); });
    co_await std::move(fetch);
}

void CategoryPageScript::showCategories(const std::vector<CategoryItem>& categories) {
    answered_ = true;
    show(gridLayoutGroup, true);
    show(wating, false);
    show(retryPanel, false);
    // tiles_ holds plain pointers that would dangle once the nodes are gone, so it is emptied
    // together with the destroy calls.
    for (CategoryItemScript* tile : tiles_) tile->node().destroy();
    tiles_.clear();
    categories_ = categories;
    // Without a template or a content node the list is still kept in categories_; it just gets no
    // tiles.
    if (!myCategoryPrefab || gridContent == nullptr) return;
    for (const CategoryItem& category : categories_) {
        CategoryItemScript& tile = myCategoryPrefab(*gridContent);
        tile.node().scale = {1, 1};
        tile.setCategory(category, *this);
        tiles_.push_back(&tile);
    }
    layoutGrid();
}

void CategoryPageScript::showFailure() {
    answered_ = true;
    show(gridLayoutGroup, false);
    show(wating, false);
    show(retryPanel, true);
}

// Two columns from the top of the content, right to left as the player reads, under the ad when one shows.
void CategoryPageScript::layoutGrid() {
    // A gap above the first row, so its rims are not cut by the window's edge.
    float top = tileGap;
    // An ad panel that sits outside the grid's content takes no room here. Inside it, an active ad
    // 200 high with a gap of 30 is centred at y -130, and the top of the first row moves from 30
    // to 260.
    if (nativeAdPanel != nullptr && nativeAdPanel->parent() == gridContent) {
        if (nativeAdPanel->activeSelf() && nativeAdPanel->sprite) {
            const float height = nativeAdPanel->sprite->size.y;
            nativeAdPanel->position = {0, -top - height / 2};
            top += height + tileGap;
        }
    }
    // Positions are tile centres, with y falling from the top. With tiles of 480 and a gap of 30
    // the step is 510: column 0 lies at x 255 and column 1 at -255. Tile 2 opens the second row,
    // at y -780 when there is no ad.
    const float columnStep = tileSize.x + tileGap;
    const float rowStep = tileSize.y + tileGap;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const auto column = static_cast<float>(i % kColumns);
        const auto row = static_cast<float>(i / kColumns);
        tiles_[i]->node().position = {columnStep / 2 - column * columnStep, -top - row * rowStep - tileSize.y / 2};
    }
    // Rounds up, so an odd last tile gets a row of its own: 5 tiles make 3 rows, and without an ad
    // the length is 30 + 3 * 510 = 1560, which includes a gap under the last row.
    const std::size_t rows = (tiles_.size() + kColumns - 1) / kColumns;
    const float length = top + static_cast<float>(rows) * rowStep;
    if (gridLayoutGroup != nullptr) {
        if (auto* scroll = gridLayoutGroup->getComponent<ScrollView>()) scroll->setContentLength(length);
    }
}

void CategoryPageScript::fillNativePanel() {
    std::optional<NativeAd> ad = mainPageNativeAd ? mainPageNativeAd() : std::nullopt;
    // The same ad is not enough to leave early: the panel's visibility must match as well, so a
    // panel switched on or off elsewhere is put right.
    if (ad == shownAd_ && (nativeAdPanel == nullptr || nativeAdPanel->activeSelf() == ad.has_value())) return;
    shownAd_ = ad;
    show(nativeAdPanel, ad.has_value());
    if (ad) {
        write(nativeAdBtnText, ad->title);
        write(nativeAdBtnSubtitle, ad->description);
        write(nativeAdBtnCTA, ad->callToAction);
        if (nativeAdBtnIcon != nullptr && nativeAdBtnIcon->sprite) {
            nativeAdBtnIcon->sprite =
                GameShapes::picture(ad->iconUrl, nativeAdBtnIcon->sprite->size, nativeAdBtnIcon->sprite->color);
        }
        for (Node* view : {nativeAdBtnText, nativeAdBtnSubtitle, nativeAdBtnIcon, nativeAdPanel}) {
            if (view == nullptr) continue;
            // A view without a button gets one as large as its sprite, or 400 by 80 when it has
            // none. A button already there keeps its size, and only its handler is replaced.
            if (!view->button) view->button = Button{.size = view->sprite ? view->sprite->size : Vec2{400, 80}};
            // The ad is copied into the handler: a panel filled again reports clicks to the newer ad.
            view->button->onAddedClick = [service = adService, shown = *ad] {
                if (service != nullptr) service->recordClick(shown);
            };
        }
    }
    layoutGrid();
}

bool CategoryPageScript::openListPage(const CategoryItem& categoryItem) {
    if (!listPrefab || listParent == nullptr || openList() != nullptr) return false;
    CameraListScript& page = listPrefab(*listParent);
    // The prefab delivers the page hidden, so it is placed and ordered before showList makes it
    // active.
    page.node().position = {0, 0};
    page.node().scale = {1, 1};
    page.node().order = listOrder;
    page.showList(categoryItem);
    return true;
}

CameraListScript* CategoryPageScript::openList() const {
    if (listParent == nullptr) return nullptr;
    for (const auto& child : listParent->children()) {
        // A page that is about to go does not count as open, so the next list can open before the
        // old node has left the container.
        if (child->destroyPending()) continue;
        if (auto* page = child->getComponent<CameraListScript>()) return page;
    }
    return nullptr;
}

void CategoryPageScript::destroyOpenList() {
    // Takes the same way as the back button, so onClosed runs here too.
    if (CameraListScript* page = openList()) page->onBackClicked();
}

WebRequest CategoryPageScript::downloadCover(const std::string& address, const std::filesystem::path& file) {
    // A running transfer is shared, so two tiles that want the same file wait on one request. A
    // finished one is dropped and started again, because a tile asks only after it found no whole
    // picture in the cache.
    if (auto coming = coversComing_.find(file); coming != coversComing_.end()) {
        if (!coming->second.isDone()) return coming->second;
        coversComing_.erase(coming);
    }
    DownloadHelper* helper = DownloadHelper::Instance();
    if (helper == nullptr) return {};
    std::string why;
    const std::optional<std::string> followed = helper->addresses().follow(address, why);
    if (!followed) {
        Log::warning("a category cover's address is not followed: ", why);
        return {};
    }
    WebRequest request =
        engine().web().getToCache(*followed, file, DownloadHelper::kListTimeouts, DownloadHelper::kMaxCoverBytes);
    coversComing_[file] = request;
    return request;
}

}  // namespace beatfall
