#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Vec2.h"
#include "services/NativeAd.h"

namespace beatfall {

class Engine;
class ListController;
class NativeAdService;
class NoHeartDialogScript;
class Node;

// The music list of a screen: the recycling window of song rows, its two floating scroll buttons and the
// difficulty panel over it, bound to a ListController with the content client, the menu music, the play's colours
// and the way to the play screen.
class MusicListLayout {
public:
    struct Options {
        Vec2 position;
        Vec2 size{1080, 1300};
        NativeAdService* adService = nullptr;
        // The ad loader's music-list ads; none when unset.
        std::function<std::vector<NativeAd>()> musicListAds;
        // A song starts opening, and one that did not open is given back (the page's loading look).
        std::function<void()> onSongOpening;
        std::function<void()> onSongGivenBack;
    };

    static ListController& build(Engine& engine, Node& canvas, const Options& options);
    // A song started without a heart asks this dialog (its video's heart then starts the song) instead of a toast.
    static void offerHeartsWith(ListController& list, NoHeartDialogScript& dialog);
};

}  // namespace beatfall
