#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/rules/AdRequestOwner.h"
#include "ads/rules/StoreFreeVideo.h"
#include "economy/rules/CountingNumber.h"
#include "economy/rules/StoreOffer.h"
#include "engine/Component.h"
#include "game/Notification.h"

namespace beatfall {

class HeartDialogScript;
class Node;
class StoreItem;

// One tab of the store: its offers on their items, what a tap on an item buys (through the wallet, the shortage
// panel when coins are short), the free video under the shared cap on the coins and hearts tabs, the chosen circle
// skin on the items tab, and number labels that count to the wallet's value.
class StorePanel : public Component {
public:
    enum class Kind { Coins, Hearts, Boosters, Items };
    using Toast = std::function<void(std::string_view)>;

    // Sets the tab's items from its offers (each item at the same index as its offer).
    void setUp(Kind kind, std::vector<StoreOffer> offers, std::vector<StoreItem*> items);
    void itemSelected(std::int32_t id);
    void infoSelected(std::int32_t id);
    // The tab came into view, or the game came back to the front: the free video asks the cap again.
    void onShown();
    void update() override;
    void onDestroy() override;

    Kind kind() const { return kind_; }
    const std::vector<StoreItem*>& items() const { return items_; }
    // The looks of the skins: every item plain, the chosen one marked.
    void updateUI();

    HeartDialogScript* dialog = nullptr;
    std::string videoPlacement;
    Toast toast;
    // Labels that count to the wallet's value: the coins on the coins tab, each booster on the boosters tab.
    Node* coinCountText = nullptr;
    std::array<Node*, 3> boosterCountTexts{};

private:
    const StoreOffer* offerOf(std::int32_t id) const;
    StoreItem* itemOf(std::int32_t id) const;
    void setItems();
    void requestVideo(StoreItem& item);
    void followWallet(bool counting);
    std::int64_t walletValue(std::size_t label) const;
    Node* counterLabel(std::size_t label) const;

    Kind kind_ = Kind::Hearts;
    std::vector<StoreOffer> offers_;
    std::vector<StoreItem*> items_;
    std::optional<StoreFreeVideo> freeVideo_;
    bool wasLocked_ = false;
    // Coins, then the fast, shield and error boosters.
    std::array<CountingNumber, 4> counters_{CountingNumber(1.0), CountingNumber(1.0), CountingNumber(1.0),
                                            CountingNumber(1.0)};
    AdRequestOwner adOwner_;
    Notification::Subscription walletSubscription_;
};

}  // namespace beatfall
