#pragma once

#include <string_view>

#include "engine/Sprite.h"

namespace beatfall {

class CustomDialogScript;
class Node;

// The menu's message dialog in the dialogs' look: a picture, a gold title, the text, its button and a close button.
class CustomDialogLayout {
public:
    static CustomDialogScript& build(Node& canvas);
    // What the dialog draws for a picture's name: the pictures the game draws itself ("images/note_in_dialog" is
    // the game's notes) and "shape:<outline>", else an image resource or file.
    static Sprite pictureOf(std::string_view picture, const Sprite& view);
};

}  // namespace beatfall
