#pragma once

#include "engine/Component.h"

namespace beatfall {

class Node;

// The tutorial overlay: darkens the whole screen except the rightmost lane button (TutorialSelectedMaskScript)
// and shows one of the two hints while the tutorial is stopped for it.
class TutorialBackgroundScript : public Component {
public:
    static inline const char* const kFirstHint =
        "به ريتم آهنگ دقت کنيد و وقتي دايره وارد مستطیل شد، روی مستطیل روشن شده بزنید.";
    static inline const char* const kSecondHint = "دست خود را روي مستطیل نگه دارید تا خط تمام شود.";

    // Scales this node to the canvas area, so that its unit square covers the screen.
    void start() override;

    void showFirstHint();
    void showSecondHint();
    void hide();
    bool isShowing() const;

    // ---- bound by the screen layout ----
    Node* canvasRectTransform = nullptr;  // the overlay's root: showing the overlay activates it
    Node* hintText = nullptr;             // a label

private:
    void show(const char* text);
};

}  // namespace beatfall
