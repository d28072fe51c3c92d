/*
 * Binds a tile to a category and finds its cover: the placeholder first, then the cached file,
 * then a download through the page. The cover sequence works on its own copy of the category and
 * compares ids with the current binding after the wait, so a late picture is not drawn on a tile
 * that now stands for another category. A file is checked for completeness before its path reaches
 * the sprite.
 */
#include "catalogue/CategoryItemScript.h"

#include <exception>
#include <system_error>

#include "catalogue/CategoryPageScript.h"
#include "catalogue/DownloadHelper.h"
#include "engine/ImageFileCheck.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/net/WebRequest.h"

namespace beatfall {
namespace {

// With the error_code overload a failed delete is logged instead of thrown into the cover
// sequence. A file that is not there is no error.
void removeFile(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error) Log::warning("cannot delete ", file.string(), ": ", error.message());
}

}  // namespace

void CategoryItemScript::setCategory(const CategoryItem& categoryItem, CategoryPageScript& page) {
    // The page and the category are set before the sequence starts, since downloadImage reads
    // both.
    page_ = &page;
    currentCategoryItem_ = categoryItem;
    if (title != nullptr && title->label) title->label->text = categoryItem.name;
    // The running cover sequence is for the last binding; its download, if any, still fills the cache.
    stopAllSequences();
    startSequence(downloadImage(categoryItem));
}

void CategoryItemScript::onClick() {
    if (page_ == nullptr || !currentCategoryItem_) return;
    page_->openListPage(*currentCategoryItem_);
}

// The placeholder may be a picture too, so an image equal to its own does not count as a cover.
bool CategoryItemScript::showsCover() const {
    return icon != nullptr && icon->sprite && icon->sprite->shape == Shape::Image && !icon->sprite->image.empty() &&
           icon->sprite->image != notLoadedTexture.image;
}

void CategoryItemScript::showPlaceholder() {
    if (icon != nullptr) icon->sprite = notLoadedTexture;
    if (placeholderMark != nullptr) placeholderMark->setActive(true);
}

bool CategoryItemScript::showCoverFile(const std::filesystem::path& file) {
    // Tested before the sprite is touched, so a broken file leaves the placeholder as it was.
    if (!ImageFileCheck::isComplete(file)) {
        Log::warning("the cover ", file.string(), " is not a whole picture; it is fetched again");
        removeFile(file);
        return false;
    }
    if (icon != nullptr && icon->sprite) {
        icon->sprite->shape = Shape::Image;
        icon->sprite->image = file.string();
        icon->sprite->color = Color::white();
    }
    if (placeholderMark != nullptr) placeholderMark->setActive(false);
    return true;
}

// The category comes by value because the coroutine outlives the call and the member may be bound
// anew meanwhile.
Sequence CategoryItemScript::downloadImage(CategoryItem categoryItem) {
    showPlaceholder();
    std::filesystem::path file;
    try {
        // The cache names the file after the id only when the id is a safe file name (ContentCache).
        file = DownloadHelper::getCategoryCoverFullPath(categoryItem.id);
    } catch (const std::exception& error) {
        Log::warning("no folder for the category covers: ", error.what());
        co_return;
    }
    std::error_code error;
    // A broken file has been deleted when showCoverFile returns false, so the sequence goes on to
    // the download. A path that cannot be examined counts as absent.
    if (std::filesystem::exists(file, error) && showCoverFile(file)) co_return;
    // A category without a cover (the player's own songs) keeps its placeholder.
    if (page_ == nullptr || categoryItem.icon.empty()) co_return;
    const WebRequest request = page_->downloadCover(categoryItem.icon, file);
    co_await request;
    if (!request.result().ok()) {
        Log::warning("the cover of category ", categoryItem.id, " did not come: ", request.result().error);
        // Whatever stands at the path after a failed transfer is removed, so the next visit does
        // not take it for a cached cover.
        if (std::filesystem::exists(file, error)) removeFile(file);
        co_return;
    }
    if (!currentCategoryItem_ || currentCategoryItem_->id != categoryItem.id) co_return;
    showCoverFile(file);
}

}  // namespace beatfall
