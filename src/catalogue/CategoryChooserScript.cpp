/*
 * Builds the row of category buttons from the content client's answer and passes the chosen
 * category to the list controller. Each answer replaces the old row and then chooses the first
 * category, so the list fills without a tap. The captured index ties a button to its place in
 * categories_, so the two must be rebuilt together.
 */
#include "catalogue/CategoryChooserScript.h"

#include "catalogue/DownloadHelper.h"
#include "catalogue/ListController.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace beatfall {
namespace {

constexpr Color kChosen = Color::rgb255(0, 216, 255);
constexpr Color kOther{0.11F, 0.09F, 0.22F, 0.97F};
constexpr float kHeight = 96;

}  // namespace

void CategoryChooserScript::start() { startSequence(fetchCategories()); }

Sequence CategoryChooserScript::fetchCategories() {
    DownloadHelper* helper = DownloadHelper::Instance();
    if (helper == nullptr) {
        Log::warning("no content client: no categories to show");
        showCategories({});
        co_return;
    }
    Sequence fetch = helper->getCategoriesIEnumerator(
        [this](const std::vector<CategoryItem>& categories) { showCategories(categories); },
        [this] { showCategories({}); });
    co_await std::move(fetch);
}

void CategoryChooserScript::showCategories(const std::vector<CategoryItem>& categories) {
    for (Node* button : buttons_) button->destroy();
    buttons_.clear();
    categories_ = categories;
    answered_ = true;
    // The message goes into buttons_ too, so the next answer removes it like a button. Returning
    // here also keeps shown - 1 below from wrapping around at zero.
    if (categories_.empty()) {
        Node& text = node().addChild("NoCategories");
        text.label = Label{.text = kNoCategories, .fontSize = 32, .color = Color{1, 1, 1, 0.72F}, .wrapWidth = 900};
        buttons_.push_back(&text);
        return;
    }
    const std::size_t shown = std::min(categories_.size(), kMostButtons);
    const float gap = 16;
    const float rowWidth = static_cast<float>(shown) * kButtonWidth + static_cast<float>(shown - 1) * gap;
    // With four categories the row is 4 * 250 + 3 * 16 = 1048 wide, so the centres fall at x =
    // 399, 133, -133 and -399.
    for (std::size_t i = 0; i < shown; ++i) {
        // Right to left: the first category on the right.
        const float x = rowWidth / 2 - kButtonWidth / 2 - static_cast<float>(i) * (kButtonWidth + gap);
        Node& button = node().addChild("Category" + std::to_string(i));
        button.position = {x, 0};
        button.sprite = Sprite{
            .shape = Shape::RoundedRect, .size = {kButtonWidth, kHeight}, .color = kOther, .cornerRadius = kHeight / 2};
        button.button = Button{.size = {kButtonWidth, kHeight}, .onClick = [this, i] { choose(i); }};
        Node& caption = button.addChild("Caption");
        caption.label = Label{.text = categories_[i].name, .fontSize = 36, .bold = true, .color = Color::white()};
        caption.order = 1;
        buttons_.push_back(&button);
    }
    choose(0);
}

void CategoryChooserScript::choose(std::size_t index) {
    // While the controller is opening a song the choice is refused whole: neither the mark nor the
    // list changes.
    if (index >= categories_.size() || (controller != nullptr && controller->isOpeningSong())) return;
    chosen_ = index;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // The message node has no sprite and is passed over.
        if (buttons_[i]->sprite) buttons_[i]->sprite->color = i == index ? kChosen : kOther;
    }
    if (controller != nullptr) controller->loadData(categories_[index]);
}

}  // namespace beatfall
