#include "engine/audio/HeardTimeline.h"

namespace beatfall {

void HeardTimeline::record(std::int64_t firstOutputFrame, int frames, double startFrames, double endFrames,
                           double startStep) {
    if (frames <= 0) return;
    spans_[next_] = Span{firstOutputFrame, frames, startFrames, endFrames, startStep};
    next_ = (next_ + 1) % kSpans;
    if (count_ < kSpans) ++count_;
}

double HeardTimeline::clipFramesAt(double outputFrame) const {
    if (count_ == 0) return 0;
    for (std::size_t n = 0; n < count_; ++n) {
        const Span& span = nthNewest(n);
        const double offset = outputFrame - static_cast<double>(span.firstOutputFrame);
        if (offset < 0) continue;
        const double length = span.frames;
        if (offset >= length) return span.endFrames;
        // The step moves evenly from its start to the value that makes the span end where it did: a constant
        // step when the pitch held, the glide when it changed.
        const double endStep = 2 * (span.endFrames - span.startFrames) / length - span.startStep;
        return span.startFrames + span.startStep * offset + (endStep - span.startStep) * offset * offset / (2 * length);
    }
    const Span& oldest = nthNewest(count_ - 1);
    return oldest.startFrames - (static_cast<double>(oldest.firstOutputFrame) - outputFrame) * oldest.startStep;
}

}  // namespace beatfall
