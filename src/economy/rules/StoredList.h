#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameContext.h"
#include "game/JsonHelper.h"

namespace beatfall {

// One list of records stored whole, in the wrapper form, under a key of the installed context's store.
//
// A stored text that cannot be read reads as an empty list and is logged. Before a write replaces such a text,
// the text is copied to the backup key, once: a backup already there is the first damage seen and is kept, so
// the evidence of what went wrong (and the player's songs in it) is never overwritten by the game.
template <class Record>
class StoredList {
public:
    StoredList(std::string_view key, std::string_view backupKey, std::string_view what)
        : key_(key), backupKey_(backupKey), what_(what) {}

    std::vector<Record> read() const {
        const std::string text = store().getString(key_, "");
        if (text.empty()) return {};
        try {
            return JsonHelper::FromJson<Record>(text);
        } catch (const std::exception& error) {
            Log::error("records: the stored ", what_, " cannot be read (", error.what(), "); it reads as empty");
            return {};
        }
    }

    // Throws PreferenceStoreError when the store cannot commit; the stored list is then unchanged.
    void write(const std::vector<Record>& records) const {
        keepUnreadableText();
        store().setString(key_, JsonHelper::ToJson(records, true));
    }

private:
    static PreferenceStore& store() { return GameContext::current().store(); }

    void keepUnreadableText() const {
        const std::string text = store().getString(key_, "");
        if (text.empty() || readable(text)) return;
        if (store().hasKey(backupKey_)) {
            Log::error("records: the unreadable ", what_, " is replaced; an earlier unreadable one is kept under \"",
                       backupKey_, "\"");
            return;
        }
        store().setString(backupKey_, text);
        Log::error("records: the unreadable ", what_, " is kept under \"", backupKey_, "\" before it is replaced");
    }

    static bool readable(const std::string& text) {
        try {
            JsonHelper::FromJson<Record>(text);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    std::string_view key_;
    std::string_view backupKey_;
    std::string_view what_;
};

}  // namespace beatfall
