#pragma once

#include <optional>
#include <string>

namespace beatfall {

// The main page's one-time announcement from the configuration: a text is shown until the player closes it with
// its close button, and never again after that (stored under "LastClosedDialogString"); a new text shows. An empty
// text is no announcement and never shows a popup.
class AnnouncementPopup {
public:
    static constexpr const char* kLastClosedKey = "LastClosedDialogString";

    // The text to show for the configuration's announcement, or nothing.
    std::optional<std::string> onAnnouncement(const std::string& text);
    // The close button: the text shown is not shown again.
    void onClosePopupClick();
    const std::optional<std::string>& showingStringInPopup() const { return showing_; }

private:
    std::optional<std::string> showing_;
};

}  // namespace beatfall
