#pragma once

namespace beatfall {

class Engine;
class HeartDialogScript;
class Node;

// The store over a screen: the four tabs with their offers, the shortage and info panels and the message, in the
// dialogs' look. Every tab is made at once and kept hidden, so the renderer prepares its labels ahead and
// switching tabs makes no new pictures.
class StoreLayout {
public:
    // The store's node on the canvas of its screen.
    static constexpr const char* kNodeName = "store";

    static HeartDialogScript& build(Engine& engine, Node& canvas, bool readsBackKey);
};

}  // namespace beatfall
