/*
 * Lays out the report as a text table in two passes: all cells are made first, then the widest
 * cell of each column sets the padding. A line of totals ends it.
 */
#include "publish/PublishSummary.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace beatfall {
namespace {

// Columns are padded by characters, not bytes: titles are Persian.
std::size_t widthOf(const std::string& text) {
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx; leaving them out counts
    // characters, so "é" (C3 A9) has width 1.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", value);
    return text;
}

}  // namespace

std::string PublishSummary::table(const CataloguePublisher::Report& report) {
    constexpr std::size_t columns = 10;
    using Row = std::array<std::string, columns>;
    // The headings are a row like the others, so they take part in the widths. The cells pushed
    // below must keep this order.
    std::vector<Row> rows{{"id", "title", "category", "opens by", "beats", "holds", "length", "preview", "cover", "msl"}};
    for (const auto& song : report.songs) {
        rows.push_back({std::to_string(song.id), song.title, song.category, song.opensBy, std::to_string(song.beats),
                        std::to_string(song.holds), seconds(song.seconds), "from " + seconds(song.previewStart),
                        song.cover ? "yes" : "no", std::to_string(song.msl)});
    }
    std::array<std::size_t, columns> widths{};
    for (const Row& row : rows) {
        for (std::size_t c = 0; c < columns; ++c) widths[c] = std::max(widths[c], widthOf(row[c]));
    }
    std::string text;
    for (const Row& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < columns; ++c) {
            // The width is the column's maximum, so the subtraction cannot go below 0. Two more
            // spaces part the columns, except after the last.
            line += row[c] + std::string(widths[c] - widthOf(row[c]) + (c + 1 < columns ? 2 : 0), ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + "\n";
    }
    text += std::to_string(report.songs.size()) + " songs in " + std::to_string(report.categories) +
            " categories; configuration: " + (report.defaultConfiguration ? "the defaults" : "config.json") + "\n";
    return text;
}

}  // namespace beatfall
