#pragma once

#include <filesystem>
#include <optional>

#include "engine/Component.h"
#include "engine/Sprite.h"
#include "game/CategoryItem.h"

namespace beatfall {

class CategoryPageScript;
class Node;

// One tile of the category page: the category's cover with its name over it. The cover comes from the cache at
// once, or is downloaded straight into it (a failed download leaves no file; a cached file that is not a whole
// picture is deleted and fetched again); until then the placeholder shows. A tap opens the category's list page
// over the menu, unless one is open already.
class CategoryItemScript : public Component {
public:
    Node* title = nullptr;
    Node* icon = nullptr;
    // Shown over the placeholder only, hidden once the cover shows.
    Node* placeholderMark = nullptr;
    Sprite notLoadedTexture;

    // Binds the tile to a category of the page (which opens its list pages); the cover of the last binding is
    // dropped.
    void setCategory(const CategoryItem& categoryItem, CategoryPageScript& page);
    void onClick();

    const std::optional<CategoryItem>& currentCategoryItem() const { return currentCategoryItem_; }
    // The cover picture shows (not the placeholder).
    bool showsCover() const;

private:
    Sequence downloadImage(CategoryItem categoryItem);
    void showPlaceholder();
    // False when the file is not a whole picture; it is deleted then.
    bool showCoverFile(const std::filesystem::path& file);

    CategoryPageScript* page_ = nullptr;
    std::optional<CategoryItem> currentCategoryItem_;
};

}  // namespace beatfall
