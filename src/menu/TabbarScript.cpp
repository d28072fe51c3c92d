/*
 * Every way of choosing a tab ends in synchUi, which records the choice and repaints all three
 * tabs from it. Tapping the list or store tab runs the optional hook first, while the home tab and
 * the list tab chosen from code skip it.
 */
#include "menu/TabbarScript.h"

#include "engine/Node.h"

namespace beatfall {

void TabbarScript::onHomeTabClicked() { synchUi(kHomeTab); }

void TabbarScript::onListTabClicked() {
    runChangeTabChain();
    synchUi(kListTab);
}

void TabbarScript::onListTabClickedFormCode() { synchUi(kListTab); }

void TabbarScript::onStoreTabClicked() {
    runChangeTabChain();
    synchUi(kStoreTab);
}

// Takes the path of a tap, so the hook runs here too.
void TabbarScript::goToStoreTab() { onStoreTabClicked(); }

void TabbarScript::runChangeTabChain() {
    if (loadChangeTabAds) loadChangeTabAds();
}

void TabbarScript::synchUi(int position) {
    // The position also serves as an index into the arrays below, which keep the order home, list,
    // store. One out of range changes nothing, not even selected_.
    if (position < kHomeTab || position > kStoreTab) return;
    selected_ = position;
    const std::array<Node*, 3> backgrounds{homeBg, listBg, storeBg};
    const std::array<Node*, 3> outlines{homeOutline, listOutline, storeOutline};
    const std::array<Node*, 3> labels{homeTxt, listTxt, storeTxt};
    for (int tab = kHomeTab; tab <= kStoreTab; ++tab) {
        const auto i = static_cast<std::size_t>(tab);
        const bool chosen = tab == position;
        const Color textColor = chosen ? kSelectedTextColor : kUnselectedTextColor;
        if (backgrounds[i] != nullptr) backgrounds[i]->sprite = chosen ? selectedImage : unselectedImage;
        if (labels[i] != nullptr && labels[i]->label) labels[i]->label->color = textColor;
        // The outline marks the tabs that are not chosen.
        if (outlines[i] != nullptr) outlines[i]->setActive(!chosen);
        if (icons[i] != nullptr && icons[i]->sprite) icons[i]->sprite->color = textColor;
    }
}

}  // namespace beatfall
