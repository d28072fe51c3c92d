/*
 * Switches the dialog canvas and the wallet bar on or off together; a node that is not set is
 * skipped.
 */
#include "play/DialogsLayer.h"

#include "engine/Node.h"

namespace beatfall {

void DialogsLayer::show() const {
    if (dialogsCanvas != nullptr) dialogsCanvas->setActive(true);
    if (walletBar != nullptr) walletBar->setActive(true);
}

void DialogsLayer::hide() const {
    if (dialogsCanvas != nullptr) dialogsCanvas->setActive(false);
    if (walletBar != nullptr) walletBar->setActive(false);
}

}  // namespace beatfall
