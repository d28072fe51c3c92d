#include "play/WalletBarScript.h"

#include <string>

#include "economy/rules/HeartUtils.h"
#include "engine/Node.h"

namespace beatfall {

void WalletBarScript::start() {
    subscription_ = HeartUtils::countsChanged().subscribe([this] { refresh(); });
    refresh();
}

void WalletBarScript::refresh() {
    if (heartCountText != nullptr && heartCountText->label) {
        heartCountText->label->text = std::to_string(HeartUtils::getHeartCount());
    }
    if (coinCountText != nullptr && coinCountText->label) {
        coinCountText->label->text = std::to_string(HeartUtils::getCoinCount());
    }
}

}  // namespace beatfall
