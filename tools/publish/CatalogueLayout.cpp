/*
 * Accepts a category id as part of a file name only if it is short, non-empty and plain.
 */
#include "publish/CatalogueLayout.h"

#include <algorithm>
#include <cctype>

namespace beatfall {

bool CatalogueLayout::isSafeCategoryId(std::string_view id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
    });
}

}  // namespace beatfall
