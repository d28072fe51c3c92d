/*
 * Checks when TextCache reuses a laid-out label and when it makes a new one. The kit's
 * layoutsDone() counter is the evidence: a hit leaves it alone and a miss raises it, so each
 * scenario builds its own kit to start counting from zero.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/sdl/TextCache.h"
#include "TextTestFonts.h"

namespace beatfall {
namespace {

using testing::TextKit;

TextKey key(std::string text) {
    TextKey result;
    result.text = std::move(text);
    result.style.pixelSize = 32;
    return result;
}

TEST(TextCache, SameKeyIsLaidOutOnce) {
    TextKit kit;
    TextCache cache(kit.layout, kit.rasterizer);
    const CachedText& first = cache.get(key("۱ قلب رایگان"));
    const CachedText& second = cache.get(key("۱ قلب رایگان"));
    EXPECT_EQ(kit.layout.layoutsDone(), 1U);
    EXPECT_EQ(&first, &second);
    EXPECT_FALSE(second.block.glyphs.empty());
    // The union equals the area only if the ink bounds lie wholly inside the bitmap's area.
    EXPECT_EQ(second.bitmap.area.united(second.block.inkBounds), second.bitmap.area);
}

TEST(TextCache, EveryPartOfTheKeyCausesANewLayout) {
    const std::vector<std::function<void(TextKey&)>> changes{
        [](TextKey& k) { k.text += "!"; },
        [](TextKey& k) { k.style.pixelSize += 1; },
        [](TextKey& k) { k.style.weight = FontWeight::Bold; },
        [](TextKey& k) { k.style.align = TextAlign::Left; },
        [](TextKey& k) { k.style.wrapWidth = 300; },
        [](TextKey& k) { k.style.lineSpacing = 1.5F; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE("change " + std::to_string(i));
        TextKit kit;
        TextCache cache(kit.layout, kit.rasterizer);
        TextKey changed = key("سه ستاره");
        cache.get(changed);
        changes[i](changed);
        cache.get(changed);
        cache.get(changed);
        // One layout for the original key and one for the changed key; the repeated lookup is a
        // hit.
        EXPECT_EQ(kit.layout.layoutsDone(), 2U);
        EXPECT_EQ(cache.get(changed).block.style, changed.style);
    }
}

TEST(TextCache, DropsTheLeastRecentlyUsedLabelBeyondItsCapacity) {
    TextKit kit;
    TextCache cache(kit.layout, kit.rasterizer, 2);
    cache.get(key("یک"));
    cache.get(key("دو"));
    // Asking again makes "یک" the more recent of the two, so the third label pushes out "دو".
    cache.get(key("یک"));
    cache.get(key("سه"));
    EXPECT_EQ(cache.size(), 2U);
    EXPECT_TRUE(cache.contains(key("یک")));
    EXPECT_FALSE(cache.contains(key("دو")));
    cache.get(key("یک"));
    EXPECT_EQ(kit.layout.layoutsDone(), 3U);
}

}  // namespace
}  // namespace beatfall
