/*
 * Walks JSON text once, character by character, and notes the line on which the numbers of the
 * moment lists and the top-level "endTime" stand. No tree is built and no syntax is checked, so
 * the text must already have been accepted as JSON. Nesting depth is the guide: the top-level
 * object is depth 1 and its arrays are depth 2.
 */
#include "level/rules/JsonChartLines.h"

#include <cctype>
#include <cstddef>
#include <string>

#include "level/rules/MusicItem.h"

namespace beatfall {
namespace {

// The index of a moment list's key in MusicItem::momentLists(), or -1.
int listIndexOf(std::string_view key) {
    const auto& lists = MusicItem::momentLists();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        if (lists[i].first == key) return static_cast<int>(i);
    }
    return -1;
}

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    ChartLines scan() {
        ChartLines lines;
        int depth = 0;
        int list = -1;        // the moment list whose array is open, or -1
        std::string lastKey;  // the last string read at the top level
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '"') {
                const std::string value = readString();
                // String values land here too, but the '[' of a list comes right after its own
                // key, so the key is still the last string then.
                if (depth == 1) lastKey = value;
                if (depth == 1 && value == "endTime" && !lines.endTimeLine) lines.endTimeLine = line_;
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
                if (c == '[' && depth == 2) list = listIndexOf(lastKey);
            } else if (c == '}' || c == ']') {
                // Tested before the decrement, so closing something nested inside the list does
                // not end the list.
                if (depth == 2) list = -1;
                --depth;
            } else if (c == '\n') {
                ++line_;
            } else if (list >= 0 && depth == 2 && (c == '-' || std::isdigit(static_cast<unsigned char>(c)))) {
                // One entry per number: skipNumber consumes "1200" whole, or its later digits
                // would count again.
                lines.entries[static_cast<std::size_t>(list)].push_back(line_);
                skipNumber();
                continue;
            }
            ++at_;
        }
        return lines;
    }

private:
    std::string readString() {
        std::string value;
        ++at_;
        while (at_ < text_.size() && text_[at_] != '"') {
            // Steps over the backslash so that an escaped quote does not end the string.
            if (text_[at_] == '\\' && at_ + 1 < text_.size()) ++at_;
            if (text_[at_] == '\n') ++line_;
            value += text_[at_++];
        }
        ++at_;
        return value;
    }

    void skipNumber() {
        while (at_ < text_.size() && std::string_view("+-.eE0123456789").find(text_[at_]) != std::string_view::npos) {
            ++at_;
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
};

}  // namespace

ChartLines JsonChartLines::of(std::string_view json) { return Scanner(json).scan(); }

}  // namespace beatfall
