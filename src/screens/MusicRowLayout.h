#pragma once

#include <string>

#include "engine/Vec2.h"

namespace beatfall {

class MusicListActions;
class MyListItem;
class NativeAdService;
class Node;
class SongDownloads;
struct LevelCounts;
struct ListItemTemplate;

// The look of a music list row: a rounded card with the cover on the right (the list reads right to left), the
// title, subtitle and trophy row beside it, the preview button and the one action on the left; and the header,
// ad and loading cards the same row turns into. Builds the views on a row node and binds a MyListItem to them.
class MusicRowLayout {
public:
    static constexpr Vec2 kRowSize{1000, 230};

    struct Bindings {
        MusicListActions* list = nullptr;
        SongDownloads* downloads = nullptr;
        NativeAdService* adService = nullptr;
        const LevelCounts* allMusicLevelCounts = nullptr;
        std::string unlockSongPlacement;
    };

    static MyListItem& build(Node& row, const Bindings& bindings);
    // The template a RecyclingList makes its rows from.
    static ListItemTemplate rowTemplate(const Bindings& bindings);
};

}  // namespace beatfall
