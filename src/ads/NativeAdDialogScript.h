#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Sprite.h"

namespace beatfall {

class MyNativeAd;
class Node;

// The full-screen native ad: the ad's picture, icon, headline, description and action button, over a see-through
// backdrop (the screen below shows dimmed) or an opaque one. A tap on any of the ad's views is a click on the ad;
// the action button also closes the dialog, as the close button does. It keeps nothing of the ad but the click
// handlers on its views.
class NativeAdDialogScript : public Component {
public:
    static constexpr const char* kAdMark = "تبلیغ";

    // Lays the dialog out, hidden, on `canvas` (drawn above the screen's own views) and binds its views.
    static NativeAdDialogScript& build(Node& canvas);
    // What a view draws for one of the ad's pictures: "shape:<outline>" is one of the game's shapes, anything else
    // an image resource or file. The size and colour are the view's.
    static Sprite pictureOf(std::string_view picture, const Sprite& view);

    // A null ad is ignored.
    void showAd(MyNativeAd* nativeAd, bool isTransparent);
    void onCancelButtonTaped();
    void onOkButtonTapped();
    bool isShown() const;

    Node* dialog = nullptr;
    Node* banner = nullptr;
    Node* des = nullptr;
    Node* icon = nullptr;
    Node* okButtonText = nullptr;
    Node* okButton = nullptr;
    Node* title = nullptr;
    Node* transparentBg = nullptr;
    Node* imageBg = nullptr;
};

}  // namespace beatfall
