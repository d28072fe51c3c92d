#pragma once

#include <vector>

#include "engine/Component.h"
#include "game/CategoryItem.h"

namespace beatfall {

class ListController;
class Node;

// The row of category buttons over the music list: the categories the content client knows (stored at once, else
// the server's), right to left, the first one shown when they come and the one tapped shown after that. Without
// categories it says so where the buttons would be.
class CategoryChooserScript : public Component {
public:
    static constexpr const char* kNoCategories = "لطفا از اتصال دستگاه خود به اینترنت مطمئن شود و دوباره تلاش کنید";
    static constexpr float kButtonWidth = 250;
    static constexpr std::size_t kMostButtons = 4;

    ListController* controller = nullptr;

    void start() override;
    // Shows the category's songs and marks its button.
    void choose(std::size_t index);

    const std::vector<CategoryItem>& categories() const { return categories_; }
    std::size_t chosen() const { return chosen_; }
    // The categories came, or it is known there are none.
    bool answered() const { return answered_; }

private:
    Sequence fetchCategories();
    void showCategories(const std::vector<CategoryItem>& categories);

    std::vector<CategoryItem> categories_;
    std::vector<Node*> buttons_;
    std::size_t chosen_ = 0;
    bool answered_ = false;
};

}  // namespace beatfall
