#pragma once

namespace beatfall {

class MenuPageScript;
class Node;
class TabbarScript;

// The menu's tab bar along the bottom of the window: home, the songs and the store, read right to left, each an
// icon over its name; the selected one lit. A tab's tap goes to the tab bar and to the menu page.
class TabbarLayout {
public:
    static constexpr float kHeight = 190;

    static TabbarScript& build(Node& canvas, MenuPageScript& menu);
};

}  // namespace beatfall
