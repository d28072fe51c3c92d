/*
 * Turns melody text into notes with absolute beat positions. The parser cuts the text at
 * whitespace; a bar line token checks and closes the current bar, and every other token becomes a
 * note or rest placed where the previous one ended. Lengths and degrees are read strictly, so a
 * token with leftover characters raises a SynthError instead of being half read.
 */
#include "synth/MelodyLine.h"

#include <charconv>
#include <cmath>
#include <string>

#include "synth/SynthError.h"

namespace beatfall {
namespace {

// Bars are summed in exact thirds and sixteenths; anything closer than this to the bar's length fills it.
constexpr double tolerance = 1e-6;

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

double numberFrom(std::string_view text, std::string_view token) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use, so "1.5x" would pass as 1.5
    // without the check that reading reached the end.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        throw SynthError("melody token " + quoted(token) + ": cannot read the length " + quoted(text));
    }
    return value;
}

double beatsFrom(std::string_view text, std::string_view token) {
    const auto slash = text.find('/');
    const double beats = slash == std::string_view::npos
                             ? numberFrom(text, token)
                             : numberFrom(text.substr(0, slash), token) / numberFrom(text.substr(slash + 1), token);
    // The negated comparison makes NaN fail too: "0/0" is NaN, while "1/0" is infinite and is
    // caught by the second test.
    if (!(beats > 0) || !std::isfinite(beats)) {
        throw SynthError("melody token " + quoted(token) + ": a length must be a positive number of beats");
    }
    return beats;
}

MelodyLine::Note noteFrom(std::string_view token) {
    const auto colon = token.find(':');
    if (colon == std::string_view::npos) throw SynthError("melody token " + quoted(token) + " has no \":BEATS\"");
    std::string_view pitch = token.substr(0, colon);
    MelodyLine::Note note;
    note.beats = beatsFrom(token.substr(colon + 1), token);
    if (pitch == "r") {
        note.rest = true;
        return note;
    }
    // The sign comes off before the number is read: "4#" becomes degree 4 with alteration 1, and a
    // lone "#" leaves nothing and is rejected below.
    if (!pitch.empty() && (pitch.back() == '#' || pitch.back() == 'b')) {
        note.alteration = pitch.back() == '#' ? 1 : -1;
        pitch.remove_suffix(1);
    }
    const auto [end, error] = std::from_chars(pitch.data(), pitch.data() + pitch.size(), note.degree);
    if (error != std::errc() || end != pitch.data() + pitch.size() || pitch.empty()) {
        throw SynthError("melody token " + quoted(token) + ": cannot read the degree " + quoted(pitch));
    }
    return note;
}

}  // namespace

MelodyLine MelodyLine::parse(std::string_view text, int beatsPerBar) {
    MelodyLine line;
    line.beatsPerBar_ = beatsPerBar;
    double barStart = 0;
    double at = 0;
    const auto closeBar = [&] {
        if (std::abs(at - barStart - beatsPerBar) > tolerance) {
            throw SynthError("melody bar " + std::to_string(line.bars_ + 1) + " holds " +
                             std::to_string(at - barStart) + " beats, not " + std::to_string(beatsPerBar));
        }
        // Snaps to the exact bar line, so the rounding left by lengths such as 2/3 and 1/3 cannot
        // build up from bar to bar.
        at = barStart + beatsPerBar;
        barStart = at;
        ++line.bars_;
    };
    std::size_t position = 0;
    while (position < text.size()) {
        const auto first = text.find_first_not_of(" \t\n", position);
        if (first == std::string_view::npos) break;
        const auto last = text.find_first_of(" \t\n", first);
        const std::string_view token = text.substr(first, last == std::string_view::npos ? text.npos : last - first);
        position = first + token.size();
        if (token == "|") {
            closeBar();
            continue;
        }
        Note note = noteFrom(token);
        note.beat = at;
        at += note.beats;
        line.notes_.push_back(note);
    }
    // The last bar needs no closing bar line, and a trailing one adds no empty bar. Blank text
    // still goes through the check, so it fails as a first bar of 0 beats.
    if (at > barStart + tolerance || line.bars_ == 0) closeBar();
    return line;
}

double MelodyLine::beats() const { return static_cast<double>(bars_) * beatsPerBar_; }

std::vector<MelodyLine::Note> MelodyLine::sounding() const {
    std::vector<Note> notes;
    for (const Note& note : notes_) {
        if (!note.rest) notes.push_back(note);
    }
    return notes;
}

}  // namespace beatfall
