#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "services/NativeAd.h"

namespace beatfall {

class CameraListScript;
class CategoryPageScript;
class Engine;
class HeartDialogScript;
class MenuPageScript;
class NativeAdService;
class NoHeartDialogScript;
class Node;
class TabbarScript;

// The menu's categories pane (the score, the main page's ad, the grid of category tiles, the loading and retry
// looks) and the list page a tile opens over it: the category's title, the back and score buttons, the music
// list with its difficulty panel and the loading look while a song opens.
class CategoryPageLayout {
public:
    struct Links {
        MenuPageScript* menu = nullptr;
        HeartDialogScript* store = nullptr;
        NoHeartDialogScript* noHeart = nullptr;
        TabbarScript* tabbar = nullptr;
        // The band of the canvas the pane fills, between the wallet bar and the tab bar.
        float top = 700;
        float bottom = -770;
        std::function<std::optional<NativeAd>()> mainPageNativeAd;
        NativeAdService* adService = nullptr;
        std::function<std::vector<NativeAd>()> musicListAds;
    };

    static CategoryPageScript& build(Engine& engine, Node& pane, const Links& links);
    // A list page, hidden, inside `listParent`, bound to the menu's panels.
    static CameraListScript& buildListPage(Engine& engine, Node& listParent, const Links& links);
};

}  // namespace beatfall
