/*
 * Offers a configuration text unless it is empty or equals the last closed one; closing overwrites
 * that single stored text, so an older announcement sent again shows again.
 */
#include "home/rules/AnnouncementPopup.h"

#include "engine/storage/PreferenceStore.h"
#include "game/GameContext.h"

namespace beatfall {

std::optional<std::string> AnnouncementPopup::onAnnouncement(const std::string& text) {
    if (text.empty() || text == GameContext::current().store().getString(kLastClosedKey, "")) return std::nullopt;
    showing_ = text;
    return showing_;
}

void AnnouncementPopup::onClosePopupClick() {
    if (!showing_) return;
    GameContext::current().store().setString(kLastClosedKey, *showing_);
    showing_.reset();
}

}  // namespace beatfall
