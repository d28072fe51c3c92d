#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Sprite.h"

namespace beatfall {

class Node;

// The menu's message dialog that other pages open through the menu page: a picture, a title, a text and one
// button. The button keeps the layout's caption unless a caption is given; it closes the dialog and then runs the
// callback, if one was given.
class CustomDialogScript : public Component {
public:
    using PictureOf = std::function<Sprite(std::string_view picture, const Sprite& view)>;

    Node* dialog = nullptr;
    Node* icon = nullptr;
    Node* title = nullptr;
    Node* text = nullptr;
    Node* btnText = nullptr;
    std::function<void()> onclick;
    // What the icon view draws for a picture's name, in the view's size; without it the name is an image resource.
    PictureOf pictureOf;

    void show(std::string mtitle, std::string mtext, std::string_view btnString, std::string_view micon,
              std::function<void()> monclick);
    void onCloseClick();
    void onButtonClick();
    bool isShown() const;
};

}  // namespace beatfall
