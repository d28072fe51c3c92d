// The song and category lists come from the content server and are kept in the preference store as text; both
// are read back at every start. The first byte picks the list ('C' categories, anything else songs), the rest is
// the text. Reading gives a list or a RecordFormatError; what was read writes a form that reads back to the same
// list and the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "game/CategoryItem.h"
#include "game/JsonHelper.h"
#include "game/MusicItemWrapper.h"
#include "game/RecordFormatError.h"

using beatfall::CategoryItem;
using beatfall::JsonHelper;
using beatfall::MusicItemWrapper;
using beatfall::RecordFormatError;
namespace fuzz = beatfall::fuzz;

namespace {

template <class Record>
void readsBackAsWritten(std::string_view text) {
    std::vector<Record> list;
    try {
        list = JsonHelper::FromJson<Record>(text);
    } catch (const RecordFormatError&) {
        return;  // the documented refusal; anything else escaping is a fault
    }
    const std::string written = JsonHelper::ToJson(list, true);
    std::vector<Record> reread;
    try {
        reread = JsonHelper::FromJson<Record>(written);
    } catch (const RecordFormatError& error) {
        fuzz::fail(std::string("a written list does not read back: ") + error.what());
    }
    fuzz::check(reread.size() == list.size(), "a written list keeps every record");
    fuzz::check(JsonHelper::ToJson(reread, true) == written, "a list read back writes the same text");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text = fuzz::textOf(data + 1, size - 1);
    if (data[0] == 'C') {
        readsBackAsWritten<CategoryItem>(text);
    } else {
        readsBackAsWritten<MusicItemWrapper>(text);
    }
    return 0;
}
