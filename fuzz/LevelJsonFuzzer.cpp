// A JSON level comes from the content server or a developer's file. Reading either gives a level or a
// LevelFormatError; a level that was read writes a JSON form that reads back equal and writes the same text again.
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
    } catch (const LevelFormatError&) {
        return 0;  // the documented refusal; anything else escaping is a fault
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
