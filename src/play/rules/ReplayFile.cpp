/*
 * Turns a Replay into bytes and back. Writing appends the settings, then the events, then a
 * checksum over everything before it, so the order of calls in write is the format, and read must
 * take the same fields in the same order. Reading tests the magic, the version and the checksum
 * before it parses the body, then the ranges of the settings, then the events. Times are stored as
 * differences, so both sides carry a running step and time that start at 1 and 0 and must change
 * in the same way.
 */
#include "play/rules/ReplayFile.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "level/rules/PaletteShuffle.h"
#include "level/rules/StepFlow.h"
#include "play/rules/ReplayRefusal.h"

namespace beatfall {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic{'B', 'F', 'R', 'P'};
// An event's head byte: bits 0 to 2 hold the lane or the choice, bits 3 and 4 the kind, bit 5
// marks a new step, and bits 6 and 7 stay zero. A lift on lane 4 is 4 | 1 << 3 = 0x0C, or 0x2C
// when it opens a new step.
constexpr std::uint8_t kLaneBits = 0x07;
constexpr std::uint8_t kKindShift = 3;
constexpr std::uint8_t kKindBits = 0x03;
constexpr std::uint8_t kNewStepBit = 0x20;
constexpr std::size_t kLongestText = 4096;
constexpr std::size_t kLongestRandomState = 16384;

// The CRC of every byte value, eight bits at a time: a judge reads the whole file's checksum every time.
constexpr std::array<std::uint32_t, 256> crcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t value = 0; value < 256; ++value) {
        std::uint32_t crc = value;
        // The bracket is all ones when the low bit is set and zero otherwise, so the polynomial is
        // mixed in without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
        table[value] = crc;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = crcTable();

// The usual reflected CRC-32: it starts from all ones and is inverted at the end, so no bytes at
// all give 0.
std::uint32_t crc32Of(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const std::uint8_t byte : bytes) crc = (crc >> 8) ^ kCrcTable[(crc ^ byte) & 0xFFU];
    return ~crc;
}

class Writer {
public:
    void bytes(std::span<const std::uint8_t> data) { out_.insert(out_.end(), data.begin(), data.end()); }
    // Low byte first whatever the machine's own order: 0x0102 at width 2 becomes 02 01. Bytes
    // above the width are dropped.
    void fixed(std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    // Seven bits a byte, lowest group first, with the top bit set on all but the last: 300 becomes
    // AC 02. Zero still takes one byte.
    void varint(std::uint64_t value) {
        while (value >= 0x80) {
            out_.push_back(static_cast<std::uint8_t>(value | 0x80));
            value >>= 7;
        }
        out_.push_back(static_cast<std::uint8_t>(value));
    }
    // Zigzag moves the sign into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3. A plain cast
    // would spend ten bytes on -1.
    void signedVarint(std::int64_t value) {
        varint((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
    }
    void text(std::string_view value) {
        varint(value.size());
        out_.insert(out_.end(), value.begin(), value.end());
    }
    std::vector<std::uint8_t>& result() { return out_; }

private:
    std::vector<std::uint8_t> out_;
};

// Reads from a view, so the bytes must outlive it. Reads call need before at_ moves, which keeps
// at_ within the data and the subtraction there from wrapping.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

    std::uint8_t byte() {
        need(1);
        return data_[at_++];
    }
    std::uint64_t fixed(int width) {
        need(static_cast<std::size_t>(width));
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i) value |= static_cast<std::uint64_t>(data_[at_++]) << (8 * i);
        return value;
    }
    std::uint64_t varint() {
        std::uint64_t value = 0;
        // Ten bytes at most: a run of bytes that all have the top bit set ends in the refusal
        // below.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t part = byte();
            value |= static_cast<std::uint64_t>(part & 0x7F) << shift;
            if ((part & 0x80) == 0) return value;
        }
        throw ReplayRefusal(ReplayRefusal::Reason::Damaged, "the replay is damaged: a number runs past 64 bits");
    }
    std::int64_t signedVarint() {
        const std::uint64_t raw = varint();
        // Undoes the zigzag: raw 3 gives 1 ^ -1 = -2, raw 4 gives 2 ^ 0 = 2.
        return static_cast<std::int64_t>(raw >> 1) ^ -static_cast<std::int64_t>(raw & 1);
    }
    std::string text(std::size_t longest, const char* what) {
        const std::uint64_t length = varint();
        // Tested before need, so an overlong text is told as a bad field, not as a file cut short.
        if (length > longest) {
            throw ReplayRefusal(ReplayRefusal::Reason::BadField,
                                std::string("the replay's ") + what + " is longer than any this game writes");
        }
        need(length);
        std::string value(reinterpret_cast<const char*>(data_.data() + at_), length);
        at_ += length;
        return value;
    }
    std::size_t left() const { return data_.size() - at_; }

private:
    void need(std::size_t count) const {
        // Compares with what is left instead of adding count to at_, since a huge count could
        // overflow the sum.
        if (data_.size() - at_ < count) {
            throw ReplayRefusal(ReplayRefusal::Reason::Truncated, "the replay is cut short");
        }
    }
    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
};

void writeEvents(Writer& out, const std::vector<Replay::Event>& events) {
    out.varint(events.size());
    std::uint16_t step = 1;
    std::int64_t previous = 0;
    for (const Replay::Event& event : events) {
        // Equal times in one step pass, and a later step may begin at a lower time because its
        // clock is its own. Anything else would make a negative difference below, which the
        // unsigned cast would turn into a huge number.
        if (event.step < step || (event.step == step && event.atMicros < previous) || event.atMicros < 0) {
            throw ReplayRefusal(ReplayRefusal::Reason::EventsOutOfOrder, "the replay's events are out of order");
        }
        const bool newStep = event.step != step;
        out.fixed(static_cast<std::uint8_t>((event.lane & kLaneBits) |
                                            ((static_cast<std::uint8_t>(event.kind) & kKindBits) << kKindShift) |
                                            (newStep ? kNewStepBit : 0)),
                  1);
        // The time base restarts with the step: events at 500 in step 1 and 200 in step 3 are
        // written as difference 500, then a step increase of 2 and difference 200.
        if (newStep) {
            out.varint(static_cast<std::uint16_t>(event.step - step));
            step = event.step;
            previous = 0;
        }
        out.varint(static_cast<std::uint64_t>(event.atMicros - previous));
        previous = event.atMicros;
    }
}

// The caller keeps step and previous from one event to the next; this moves both on, so events can
// only be read in file order.
Replay::Event readEvent(Reader& in, std::uint16_t& step, std::int64_t& previous) {
    const std::uint8_t head = in.byte();
    Replay::Event event;
    event.lane = head & kLaneBits;
    const std::uint8_t kind = (head >> kKindShift) & kKindBits;
    // Two bits can hold a kind of 3, which no event has, and the writer leaves the top two bits
    // clear.
    if (kind > static_cast<std::uint8_t>(Replay::EventKind::Choice) || (head & 0xC0) != 0) {
        throw ReplayRefusal(ReplayRefusal::Reason::Damaged, "the replay is damaged: an event of no known kind");
    }
    event.kind = static_cast<Replay::EventKind>(kind);
    if ((head & kNewStepBit) != 0) {
        const std::uint64_t stepsOn = in.varint();
        // The writer sets the bit only when the step changes, so 0 is refused. The upper bound
        // keeps the sum in 16 bits: from step 65534 only 1 more fits.
        if (stepsOn == 0 || stepsOn > 0xFFFFU - step) {
            throw ReplayRefusal(ReplayRefusal::Reason::EventsOutOfOrder, "the replay's steps do not run forwards");
        }
        step = static_cast<std::uint16_t>(step + stepsOn);
        previous = 0;
    }
    const std::uint64_t delta = in.varint();
    // previous is never negative, so the subtraction cannot overflow, and the bound keeps the sum
    // below within 64 bits.
    if (delta > static_cast<std::uint64_t>(INT64_MAX - previous)) {
        throw ReplayRefusal(ReplayRefusal::Reason::BeyondSong, "the replay's events run beyond the song");
    }
    event.atMicros = previous + static_cast<std::int64_t>(delta);
    event.step = step;
    previous = event.atMicros;
    return event;
}

// The song clock of step 1 runs ahead of its audio in fast play, by the clip's clock scale.
std::int64_t songEndMicros(const Replay& replay, std::uint16_t step) {
    if (step != 1 || (replay.boosters & Replay::kFastBooster) == 0) return replay.audioMicros;
    const double scale = StepFlow::fastPlayClockScale(static_cast<double>(replay.audioMicros) / 1e6);
    // The limit is never shorter than the audio, and rounding up keeps a fraction of a microsecond
    // from refusing an event at the very end: 1,000,001 at a scale of 1.25 gives 1,250,002.
    return static_cast<std::int64_t>(std::ceil(static_cast<double>(replay.audioMicros) * std::max(1.0, scale)));
}

void checkEvents(const Replay& replay) {
    for (const Replay::Event& event : replay.events) {
        const std::int64_t songEnd = songEndMicros(replay, event.step);
        if (event.atMicros > songEnd) {
            throw ReplayRefusal(ReplayRefusal::Reason::BeyondSong,
                                "the replay has an event at " + std::to_string(event.atMicros / 1000) +
                                    " ms of its step, beyond the song's " + std::to_string(songEnd / 1000) + " ms");
        }
        const bool choice = event.kind == Replay::EventKind::Choice;
        // The lane field is read by kind: 0 to 3 for a choice, 1 to 6 for a press or lift. Three
        // bits also hold 0 and 7, which are no lanes.
        if ((choice && event.lane > static_cast<std::uint8_t>(Replay::ChoiceKind::EndGame)) ||
            (!choice && (event.lane < 1 || event.lane > 6))) {
            throw ReplayRefusal(ReplayRefusal::Reason::BadField, "the replay has an event on no lane of the play");
        }
    }
}

}  // namespace

std::vector<std::uint8_t> ReplayFile::write(const Replay& replay) {
    Writer out;
    out.bytes(kMagic);
    out.fixed(kVersion, 2);
    out.fixed(static_cast<std::uint64_t>(replay.levelId), 8);
    out.bytes(replay.levelHash);
    out.fixed(static_cast<std::uint8_t>(replay.difficulty), 1);
    out.fixed(replay.boosters, 1);
    out.fixed(replay.paletteIndex, 1);
    out.signedVarint(replay.offsetMs);
    out.varint(static_cast<std::uint64_t>(replay.audioMicros));
    // The double's own bits are stored, so the frame step comes back exactly, with no rounding.
    out.fixed(std::bit_cast<std::uint64_t>(replay.frameSeconds), 8);
    out.varint(static_cast<std::uint64_t>(replay.fieldMilliWidth));
    out.text(replay.gameVersion);
    out.text(replay.randomState);
    writeEvents(out, replay.events);
    // The checksum is computed before its four bytes are appended, so it covers all the rest,
    // magic included.
    out.fixed(crc32Of(out.result()), 4);
    // result() gives a reference, so without the move the whole buffer would be copied.
    return std::move(out.result());
}

Replay ReplayFile::read(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
        throw ReplayRefusal(ReplayRefusal::Reason::NotAReplay, "the file is not a Beatfall replay");
    }
    Reader in(bytes);
    in.fixed(static_cast<int>(kMagic.size()));
    const auto version = static_cast<std::uint16_t>(in.fixed(2));
    // Tested before the checksum, so a file of a later version is named as that even if its layout
    // ends differently. Version 0 is refused here too.
    if (version == 0 || version > kVersion) {
        throw ReplayRefusal(ReplayRefusal::Reason::NewerVersion,
                            "the replay is of version " + std::to_string(version) + "; this game reads up to version " +
                                std::to_string(kVersion));
    }
    if (bytes.size() < 4 ||
        crc32Of(bytes.first(bytes.size() - 4)) != Reader(bytes.last(4)).fixed(4)) {
        // A file that ends early has lost its checksum too: the two read alike.
        throw ReplayRefusal(ReplayRefusal::Reason::Damaged, "the replay is damaged or cut short (its checksum differs)");
    }
    // A second reader that ends before the checksum: no field can run into it, and left() is 0
    // once the events fill the body exactly.
    Reader body(bytes.first(bytes.size() - 4));
    body.fixed(static_cast<int>(kMagic.size()) + 2);
    Replay replay;
    replay.levelId = static_cast<std::int64_t>(body.fixed(8));
    for (std::uint8_t& byte : replay.levelHash) byte = body.byte();
    replay.difficulty = body.byte();
    replay.boosters = body.byte();
    replay.paletteIndex = body.byte();
    const std::int64_t offset = body.signedVarint();
    replay.audioMicros = static_cast<std::int64_t>(body.varint());
    const double frame = std::bit_cast<double>(body.fixed(8));
    const std::uint64_t fieldWidth = body.varint();
    // The offset and width are still 64 bits wide here, so a wild value cannot wrap into range.
    // The frame test is written as a negated range because NaN fails every comparison, and a
    // length above the signed maximum shows as negative.
    if (offset < -100000 || offset > 100000 || replay.audioMicros < 0 || !(frame >= 0 && frame <= 1) || fieldWidth < 1000 || fieldWidth > 100000 ||
        replay.difficulty < 1 || replay.difficulty > 3 || replay.boosters > 7 || replay.paletteIndex >= PaletteShuffle::kPaletteSize) {
        throw ReplayRefusal(ReplayRefusal::Reason::BadField, "the replay's settings are outside what a play can have");
    }
    replay.offsetMs = static_cast<std::int32_t>(offset);
    replay.frameSeconds = frame;
    replay.fieldMilliWidth = static_cast<std::int32_t>(fieldWidth);
    replay.gameVersion = body.text(kLongestText, "game version");
    replay.randomState = body.text(kLongestRandomState, "random state");
    const std::uint64_t count = body.varint();
    // Every event takes two bytes at least: a count above that is a damaged file, not a reason to reserve memory.
    if (count > body.left() / 2) throw ReplayRefusal(ReplayRefusal::Reason::Truncated, "the replay is cut short");
    replay.events.reserve(count);
    std::uint16_t step = 1;
    std::int64_t previous = 0;
    for (std::uint64_t i = 0; i < count; ++i) replay.events.push_back(readEvent(body, step, previous));
    if (body.left() != 0) throw ReplayRefusal(ReplayRefusal::Reason::Damaged, "the replay has bytes past its events");
    checkEvents(replay);
    return replay;
}

Replay::LevelHash ReplayFile::hashOfLevel(std::string_view levelJson) {
    Replay::LevelHash hash{};
    // The hash is over the exact bytes, so even a change of spacing in the JSON makes it another
    // level.
    crypto_hash_sha256(hash.data(), reinterpret_cast<const unsigned char*>(levelJson.data()), levelJson.size());
    return hash;
}

}  // namespace beatfall
