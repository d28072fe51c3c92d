// beatfall-skins: draws the store's circle skins into PNG pictures, images/shining_circle_<id>.png.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "skins/SkinCanvas.h"
#include "skins/SkinDesigns.h"

// Reads the command line as name and value pairs, then paints the skin ids from kFirst to kLast,
// each on a canvas of its own, and saves one before the next begins. The status is 2 for a refused
// command line, 1 when an exception stops the drawing, with the pictures already saved left in
// place, and 0 when the whole range is done.
int main(int argc, char** argv) {
    using namespace beatfall;
    std::filesystem::path folder;
    int size = 256;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--out") {
            folder = argv[i + 1];
        } else if (option == "--size") {
            char* end = nullptr;
            // strtol stops at the first character it cannot read: 300x leaves end on the x, so the
            // size becomes 0.
            const long asked = std::strtol(argv[i + 1], &end, 10);
            // Anything but a whole number in range is refused below.
            size = *end == '\0' && asked >= 16 && asked <= 2048 ? static_cast<int>(asked) : 0;
        } else {
            std::fprintf(stderr, "beatfall-skins: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (folder.empty() || size < 16 || size > 2048) {
        std::fprintf(stderr, "usage: beatfall-skins --out FOLDER [--size 16..2048]\n");
        return 2;
    }
    try {
        for (std::int32_t id = SkinDesigns::kFirst; id <= SkinDesigns::kLast; ++id) {
            SkinCanvas canvas(size);
            SkinDesigns::paint(id, canvas);
            canvas.savePng(folder / ("shining_circle_" + std::to_string(id) + ".png"));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "beatfall-skins: %s\n", error.what());
        return 1;
    }
    return 0;
}
