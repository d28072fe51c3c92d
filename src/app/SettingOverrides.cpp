/*
 * Lays command-line overrides over the loaded settings and words a warning for each key that is
 * not known. The known keys are gathered first, then each override is looked up, warned about if
 * need be, and set regardless. The suggestion in a warning comes from a scan of the known keys by
 * edit distance.
 */
#include "app/SettingOverrides.h"

#include <algorithm>
#include <cstddef>

namespace beatfall {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Insertions, deletions and substitutions between the two, one row of the table at a time.
std::size_t editDistance(std::string_view a, std::string_view b) {
    // Row 0 of the table: turning an empty prefix of a into the first j characters of b takes j
    // insertions.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Before it is overwritten, row[j] still holds the previous row's value, while row[j -
            // 1] is already this row's. It is kept because the next column needs it as its
            // diagonal. "Heart" against "heat" ends at 1: the r is deleted and H matches h.
            const std::size_t above = row[j];
            const std::size_t substitution = diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, substitution});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::vector<std::string> SettingOverrides::apply(Settings& settings, const std::vector<Override>& overrides,
                                                 const std::vector<std::string>& alsoKnown) {
    // Taken before the loop sets anything, so an unknown key given twice is warned about both
    // times.
    std::vector<std::string> known = settings.keys();
    known.insert(known.end(), alsoKnown.begin(), alsoKnown.end());
    std::vector<std::string> warnings;
    for (const auto& [key, value] : overrides) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            std::string warning = "--set " + key + ": the game has no setting \"" + key + "\"";
            if (const auto closest = closestTo(key, known)) warning += "; did you mean \"" + *closest + "\"?";
            warnings.push_back(std::move(warning));
        }
        settings.set(key, value);
    }
    return warnings;
}

std::optional<std::string> SettingOverrides::closestTo(std::string_view key, const std::vector<std::string>& known) {
    std::optional<std::string> closest;
    std::size_t best = 0;
    for (const std::string& candidate : known) {
        const std::size_t distance = editDistance(key, candidate);
        // best means nothing until a first candidate is held, hence the test on closest before the
        // comparison.
        if (closest && distance >= best) continue;
        closest = candidate;
        best = distance;
    }
    return closest;
}

}  // namespace beatfall
