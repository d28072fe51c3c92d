// The configuration comes from the content server and is kept as the exact text received, so every launch reads
// whatever the server (or a proxy) sent. Reading gives a configuration or a ConfigFormatError; what was read writes
// a JSON form that reads back equal and writes the same text again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/ConfigData.h"
#include "game/ConfigFormatError.h"

using beatfall::ConfigData;
using beatfall::ConfigFormatError;
namespace fuzz = beatfall::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ConfigData config;
    try {
        config = ConfigData::fromJson(fuzz::textOf(data, size));
    } catch (const ConfigFormatError&) {
        return 0;  // the documented refusal; anything else escaping is a fault
    }
    const std::string written = config.toJson();
    ConfigData reread;
    try {
        reread = ConfigData::fromJson(written);
    } catch (const ConfigFormatError& error) {
        fuzz::fail(std::string("the JSON form of a configuration does not read back: ") + error.what());
    }
    fuzz::check(reread == config, "the JSON form of a configuration reads back equal");
    fuzz::check(reread.toJson() == written, "writing a configuration read back gives the same text");
    return 0;
}
