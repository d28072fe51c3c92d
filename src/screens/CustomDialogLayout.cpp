/*
 * Builds the message dialog hidden under its own holder node and gives the script the nodes it
 * fills in. It also hands over pictureOf, which turns a picture's name into a sprite, so the
 * script needs no knowledge of which pictures are drawn shapes.
 */
#include "screens/CustomDialogLayout.h"

#include <array>
#include <utility>

#include "engine/Node.h"
#include "game/GameShapes.h"
#include "game/PlayerTexts.h"
#include "menu/CustomDialogScript.h"
#include "screens/ViewKit.h"

namespace beatfall {
namespace {

constexpr Vec2 kFace{860, 960};
// Pictures named like image resources that the game draws as its own shapes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> kDrawnPictures{
    {{"images/note_in_dialog", GameShapes::kNote}}};

}  // namespace

// Takes only the size from the view; the gold is fixed here. Names must match the table exactly,
// and the rest go on to GameShapes::picture.
Sprite CustomDialogLayout::pictureOf(std::string_view picture, const Sprite& view) {
    for (const auto& [name, outline] : kDrawnPictures) {
        if (picture == name) return GameShapes::sprite(outline, view.size, ViewKit::kGold);
    }
    return GameShapes::picture(picture, view.size, ViewKit::kGold);
}

CustomDialogScript& CustomDialogLayout::build(Node& canvas) {
    Node& holder = canvas.addChild("customDialog");
    holder.order = 207;  // over the store and the tab bar
    // The script sits on the holder and only the child "Dialog" is switched off, so the script's
    // own node stays active while the dialog is hidden.
    auto& script = holder.addComponent<CustomDialogScript>();
    Node& dialog = holder.addChild("Dialog");
    ViewKit::addShade(dialog);
    Node& face = ViewKit::addPanel(dialog, "Face", {0, 0}, kFace);
    face.focusScope = true;
    script.icon = &ViewKit::addIcon(face, "icon", GameShapes::kNote, {0, 300}, {190, 190}, ViewKit::kGold);
    script.title = &ViewKit::addLabel(face, "title", {0, 150}, 60, ViewKit::kGold);
    Node& text = ViewKit::addLabel(face, "text", {0, -30}, 40, Color::white());
    text.label->bold = false;
    // Leaves 50 free on each side of the face: 860 - 100 = 760.
    text.label->wrapWidth = kFace.x - 100;
    script.text = &text;
    Node& button = ViewKit::addButton(face, "button", {0, -360}, {460, 130}, ViewKit::kGoColor, PlayerTexts::kGotIt,
                                      [&script] { script.onButtonClick(); });
    button.button->isDefault = true;
    script.btnText = button.find("Caption");
    // Centred at (400, 450) with a radius of 48, the circle reaches 18 past the face's right and
    // top edges.
    Node& close = ViewKit::addShape(face, "close", Shape::Circle, {kFace.x / 2 - 30, kFace.y / 2 - 30}, {96, 96},
                                    ViewKit::kDialogRim);
    close.button = Button{.size = {96, 96}, .onClick = [&script] { script.onCloseClick(); }};
    Node& cross = ViewKit::addIcon(close, "Cross", GameShapes::kPlus, {0, 0}, {52, 52}, Color::white());
    // An eighth of a turn makes the plus a cross.
    cross.rotation = 45;
    dialog.setActive(false);
    script.dialog = &dialog;
    script.pictureOf = &CustomDialogLayout::pictureOf;
    return script;
}

}  // namespace beatfall
