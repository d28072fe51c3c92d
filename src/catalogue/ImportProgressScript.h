#pragma once

#include <deque>
#include <filesystem>
#include <optional>

#include "catalogue/rules/ImportFolder.h"
#include "catalogue/rules/SongImporter.h"
#include "engine/Component.h"

namespace beatfall {

class Scene;

// Imports what waits in the data folder's import folder at start-up and whatever the player drops on the window,
// one entry at a time, and says so on screen: a toast names the entry being imported ("1 of 3") before the work,
// another its outcome after it, and the next entry waits until that has been read. Lives beside the screens for
// the whole run.
class ImportProgressScript : public Component {
public:
    // Created once the stored data is up to date (after start-up's migration).
    static ImportProgressScript& createIn(Scene& scene);

    void start() override;
    void update() override;

private:
    void takeDropped();
    void importNext();

    std::optional<ImportFolder> folder_;
    std::optional<SongImporter> importer_;
    std::deque<std::filesystem::path> waiting_;
    int done_ = 0;
    bool announced_ = false;
};

}  // namespace beatfall
