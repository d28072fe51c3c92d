#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Vec2.h"
#include "engine/net/WebRequest.h"
#include "game/CategoryItem.h"
#include "services/NativeAd.h"

namespace beatfall {

class CameraListScript;
class CategoryItemScript;
class NativeAdService;
class Node;
class ScrollView;

// The menu's categories pane: the player's score at the top, the main page's native ad, and a scrolling grid of
// category tiles in two columns. The categories come from the content client: its stored list at once when it has
// one (a newer server list is stored for the next visit), else the server's; the retry panel shows only when
// nothing was stored and the server failed. A tile opens a list page over the pane, one at a time.
class CategoryPageScript : public Component {
public:
    static constexpr int kColumns = 2;

    using TileTemplate = std::function<CategoryItemScript&(Node& grid)>;
    using ListPrefab = std::function<CameraListScript&(Node& listParent)>;
    using MainPageAd = std::function<std::optional<NativeAd>()>;

    // Makes one tile inside the grid's content.
    TileTemplate myCategoryPrefab;
    // Makes a list page, hidden, inside the container; its hand-overs (heart panels, the menu page, the tab bar,
    // the no-heart dialog) are bound by the layout.
    ListPrefab listPrefab;
    // The grid's scrolling window and the content the tiles go into.
    Node* gridLayoutGroup = nullptr;
    Node* gridContent = nullptr;
    Node* wating = nullptr;
    Node* retryPanel = nullptr;
    Node* ScoreText = nullptr;
    Node* listParent = nullptr;
    Node* nativeAdPanel = nullptr;
    Node* nativeAdBtnIcon = nullptr;
    Node* nativeAdBtnText = nullptr;
    Node* nativeAdBtnSubtitle = nullptr;
    Node* nativeAdBtnCTA = nullptr;
    // The ad loader's main-page ad (this pane shows the same one as home); empty when there is no loader.
    MainPageAd mainPageNativeAd;
    NativeAdService* adService = nullptr;
    Vec2 tileSize{480, 480};
    float tileGap = 30;
    // Above each list page's content in the container.
    int listOrder = 10;

    void start() override;
    void onEnable() override;

    void onRefresh();
    // Opens the category's list page over the pane; a second one while one is open is refused.
    bool openListPage(const CategoryItem& categoryItem);
    // The list page open over the pane, or null.
    CameraListScript* openList() const;
    void destroyOpenList();

    // The download of a cover into `file` (one at a time for a file); refused addresses end at once, failed.
    WebRequest downloadCover(const std::string& address, const std::filesystem::path& file);

    const std::vector<CategoryItemScript*>& tiles() const { return tiles_; }
    const std::vector<CategoryItem>& categories() const { return categories_; }
    // The categories came, or it is known that none will.
    bool answered() const { return answered_; }

private:
    void loadData();
    Sequence fetchCategories();
    void showCategories(const std::vector<CategoryItem>& categories);
    void showFailure();
    void showScore();
    void fillNativePanel();
    void layoutGrid();

    std::vector<CategoryItemScript*> tiles_;
    std::vector<CategoryItem> categories_;
    std::map<std::filesystem::path, WebRequest> coversComing_;
    std::optional<NativeAd> shownAd_;
    bool answered_ = false;
};

}  // namespace beatfall
