/*
 * Fills the dialog's views before making it active, and holds the caller's callback until the
 * button is pressed, which closes the dialog and uses the callback up. Views that are not set, or
 * that lack a label or sprite, are passed over. Closing without the button runs no callback.
 */
#include "menu/CustomDialogScript.h"

#include "engine/Node.h"

namespace beatfall {
namespace {

void write(Node* node, std::string text) {
    if (node != nullptr && node->label) node->label->text = std::move(text);
}

}  // namespace

void CustomDialogScript::show(std::string mtitle, std::string mtext, std::string_view btnString, std::string_view micon,
                              std::function<void()> monclick) {
    write(title, std::move(mtitle));
    write(text, std::move(mtext));
    if (icon != nullptr && icon->sprite) {
        if (pictureOf) {
            // The sprite in place is handed over as the view and then replaced whole by the
            // result.
            icon->sprite = pictureOf(micon, *icon->sprite);
        } else {
            icon->sprite->shape = Shape::Image;
            icon->sprite->image = std::string(micon);
        }
    }
    onclick = std::move(monclick);
    if (!btnString.empty()) write(btnText, std::string(btnString));
    if (dialog != nullptr) dialog->setActive(true);
}

void CustomDialogScript::onCloseClick() {
    if (dialog != nullptr) dialog->setActive(false);
}

void CustomDialogScript::onButtonClick() {
    onCloseClick();
    // Kept aside first: the callback may open the dialog again with a callback of its own.
    const std::function<void()> callback = std::move(onclick);
    // A moved-from std::function may still hold something, so it is emptied explicitly; otherwise
    // a second press could run the old callback.
    onclick = nullptr;
    if (callback) callback();
}

bool CustomDialogScript::isShown() const { return dialog != nullptr && dialog->activeSelf(); }

}  // namespace beatfall
