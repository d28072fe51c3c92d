#pragma once

#include "synth/SynthCommandLine.h"

namespace beatfall {

// One run of the synthesiser: load the chart, make the song, write the MP3 and, when asked, the preview and the
// level's JSON form. Every file is written through a temporary name, so a failed run leaves no half-written file.
class SynthJob {
public:
    struct Result {
        double songSeconds = 0;
        double previewSeconds = 0;
    };

    // Throws SynthError (chart, length or output faults) or Mp3EncodeError; missing output folders are created.
    static Result run(const SynthOptions& options);
};

}  // namespace beatfall
