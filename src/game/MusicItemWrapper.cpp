/*
 * Turns a catalogue entry into JSON and back, and makes the list's ad rows. What toJsonValue
 * writes defines the record: toJson prints it and sameRecordAs compares it, so a field added there
 * reaches both, while fromJsonValue must be taught the same key. Download state, preview flags and
 * rewards stay out of all of them.
 */
#include "game/MusicItemWrapper.h"

#include <utility>

#include "game/RecordFields.h"
#include "game/RecordFormatError.h"

namespace beatfall {

MusicItemWrapper::MusicItemWrapper(std::shared_ptr<const NativeAd> nativeAd)
    : id(kAdRowId), nativeAd_(std::move(nativeAd)) {}

nlohmann::ordered_json MusicItemWrapper::toJsonValue() const {
    // An ordered object keeps insertion order, so the order of the lines below is the order
    // written.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["coinPrice"] = coinPrice;
    out["id"] = id;
    out["leaderboardId"] = leaderboardId;
    out["metadataUrl"] = metadataUrl;
    out["minCrown"] = minCrown;
    out["minCup"] = minCup;
    out["minDiamond"] = minDiamond;
    out["minScore"] = minScore;
    out["minStar"] = minStar;
    out["msl"] = msl;
    out["previewUrl"] = previewUrl;
    out["title"] = title;
    // The spelling is part of the format: under another key, lists already stored would read as 0
    // without an error.
    out["viedoNeeded"] = viedoNeeded;
    if (!files.empty()) out["files"] = files.toJsonValue();
    return out;
}

std::string MusicItemWrapper::toJson() const {
    // Titles are typed by people: a bad byte must not make the record unwritable.
    return toJsonValue().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

MusicItemWrapper MusicItemWrapper::fromJsonValue(const nlohmann::json& value) {
    if (!value.is_object()) {
        throw RecordFormatError("a catalogue entry is " + RecordFields::describe(value) + ", not an object");
    }
    const RecordFields fields(value, "a catalogue entry");
    MusicItemWrapper entry;
    fields.read("coinPrice", entry.coinPrice);
    fields.read("id", entry.id);
    fields.read("leaderboardId", entry.leaderboardId);
    fields.read("metadataUrl", entry.metadataUrl);
    fields.read("minCrown", entry.minCrown);
    fields.read("minCup", entry.minCup);
    fields.read("minDiamond", entry.minDiamond);
    fields.read("minScore", entry.minScore);
    fields.read("minStar", entry.minStar);
    fields.read("msl", entry.msl);
    fields.read("previewUrl", entry.previewUrl);
    fields.read("title", entry.title);
    fields.read("viedoNeeded", entry.viedoNeeded);
    // A null counts as absent and leaves the digests empty; any other value must satisfy
    // SongFileDigests.
    if (const auto files = value.find("files"); files != value.end() && !files->is_null()) {
        entry.files = SongFileDigests::fromJsonValue(*files);
    }
    return entry;
}

MusicItemWrapper MusicItemWrapper::fromJson(std::string_view text) {
    // With false as the last argument a syntax error gives a discarded value instead of the
    // library's exception, so callers meet only RecordFormatError for bad text.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) throw RecordFormatError("a catalogue entry is not valid JSON");
    return fromJsonValue(parsed);
}

// Two entries that differ only in download progress are equal; one with file digests and one
// without are not.
bool MusicItemWrapper::sameRecordAs(const MusicItemWrapper& other) const {
    return toJsonValue() == other.toJsonValue();
}

}  // namespace beatfall
