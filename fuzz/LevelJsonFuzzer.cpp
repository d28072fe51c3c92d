// A JSON level comes from the content server or a developer's file. Reading either gives a level or a
// LevelFormatError in our words; a level that was read writes a JSON form that reads back equal and writes the same text again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "level/rules/LevelFormatError.h"
#include "level/rules/MusicItem.h"

using beatfall::LevelFormatError;
using beatfall::MusicItem;
namespace fuzz = beatfall::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MusicItem level;
    try {
        level = MusicItem::fromJson(fuzz::textOf(data, size));
    } catch (const LevelFormatError& error) {
        // The documented refusal, in our words; anything else escaping is a fault.
        fuzz::check(std::string(error.what()).find("[json.exception") == std::string::npos,
                    "a refusal says what was wrong in our words, not the JSON reader's");
        return 0;
    }
    const std::string written = level.toJson();
    MusicItem reread;
    try {
        reread = MusicItem::fromJson(written);
    } catch (const LevelFormatError& error) {
        fuzz::fail(std::string("the JSON form of a level that was read does not read back: ") + error.what());
    }
    fuzz::check(reread == level, "the JSON form of a level reads back equal");
    fuzz::check(reread.toJson() == written, "writing a level read back gives the same text");
    return 0;
}
