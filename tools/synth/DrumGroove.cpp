/*
 * Produces the drum hits of a single bar, with beats counted from its start. A bar is built in
 * layers: cymbals first, then kicks and snares, then hand percussion, and the intensity decides
 * how many of them are added. A bar with a fill is an ordinary bar whose last beat is partly
 * cleared and played over. The functions keep no state, and the hits come out layer by layer, so a
 * caller must not expect them in order of time.
 */
#include "synth/DrumGroove.h"

#include <algorithm>

namespace beatfall {
namespace {

using Hit = DrumGroove::Hit;
using Intensity = DrumGroove::Intensity;

// Even halves fall on the beat and take the strong velocity, odd ones fall between beats and take
// the weak one.
void eighths(std::vector<Hit>& hits, int key, int beatsPerBar, int strong, int weak) {
    for (int half = 0; half < beatsPerBar * 2; ++half) hits.push_back({half * 0.5, key, half % 2 == 0 ? strong : weak});
}

void quarters(std::vector<Hit>& hits, int key, int beatsPerBar, int velocity) {
    for (int beat = 0; beat < beatsPerBar; ++beat) hits.push_back({static_cast<double>(beat), key, velocity});
}

// The time-keeping cymbal part: all an intro has, and what the other parts are laid over.
void cymbals(std::vector<Hit>& hits, Groove groove, int beatsPerBar) {
    switch (groove) {
        case Groove::Pop:
        case Groove::HalfTime:
        case Groove::Island: eighths(hits, DrumGroove::closedHat, beatsPerBar, 78, 56); break;
        case Groove::FourOnFloor:
            // The hats fall halfway between the kicks that kicksAndSnares puts on each beat.
            for (int beat = 0; beat < beatsPerBar; ++beat) hits.push_back({beat + 0.5, DrumGroove::openHat, 70});
            break;
        case Groove::Waltz: quarters(hits, DrumGroove::ride, beatsPerBar, 60); break;
        case Groove::Bossa: eighths(hits, DrumGroove::closedHat, beatsPerBar, 62, 44); break;
        case Groove::Shuffle:
            // The jazz ride: "ding, ding-a ding, ding-a", swung.
            for (int beat = 0; beat < beatsPerBar; ++beat) {
                hits.push_back({static_cast<double>(beat), DrumGroove::ride, beat % 2 == 0 ? 76 : 70});
                // The extra stroke falls on the last third of every second beat, which gives the
                // swing: in four beats the ride sounds at 0, 1, 1.67, 2, 3 and 3.67.
                if (beat % 2 == 1) hits.push_back({beat + 2.0 / 3.0, DrumGroove::ride, 58});
            }
            break;
        // Here the snare keeps time, softly enough at 40 for the accents of 88 and 92 to stand out
        // on the same beats. Not being a cymbal, it gives way to a fill.
        case Groove::March: quarters(hits, DrumGroove::snare, beatsPerBar, 40); break;
        case Groove::Ballad: quarters(hits, DrumGroove::closedHat, beatsPerBar, 52); break;
    }
}

// Adds the groove's own pattern on top of the cymbals. The bar number matters to the bossa alone;
// the other grooves repeat the same bar.
void kicksAndSnares(std::vector<Hit>& hits, Groove groove, int beatsPerBar, int bar) {
    using D = DrumGroove;
    switch (groove) {
        case Groove::Pop:
            hits.insert(
                hits.end(),
                {{0, D::kick, 100}, {2, D::kick, 92}, {2.5, D::kick, 80}, {1, D::snare, 96}, {3, D::snare, 100}});
            break;
        case Groove::HalfTime:
            // The single snare on beat 2, the middle of a four-beat bar, makes the pulse feel half
            // as fast as the hats above it.
            hits.insert(hits.end(), {{0, D::kick, 100}, {1.5, D::kick, 78}, {2, D::snare, 104}, {3.5, D::openHat, 64}});
            break;
        case Groove::FourOnFloor:
            quarters(hits, D::kick, beatsPerBar, 104);
            hits.insert(hits.end(), {{1, D::clap, 90}, {3, D::clap, 94}});
            break;
        case Groove::Waltz:
            hits.insert(hits.end(), {{0, D::kick, 84}, {1, D::sideStick, 56}, {2, D::sideStick, 52}});
            break;
        case Groove::Bossa:
            hits.insert(hits.end(), {{0, D::kick, 84}, {1.5, D::kick, 64}, {2, D::kick, 80}, {3.5, D::kick, 64}});
            // The clave's two bars: three strokes, then two.
            if (bar % 2 == 0) {
                hits.insert(hits.end(), {{0, D::sideStick, 76}, {1.5, D::sideStick, 72}, {3, D::sideStick, 76}});
            } else {
                hits.insert(hits.end(), {{1, D::sideStick, 74}, {2, D::sideStick, 74}});
            }
            break;
        case Groove::Shuffle:
            // The kick at 2.67 takes the swung third of a beat where the ride has no stroke.
            hits.insert(hits.end(), {{0, D::kick, 92},
                                     {2, D::kick, 84},
                                     {2 + 2.0 / 3.0, D::kick, 66},
                                     {1, D::snare, 92},
                                     {3, D::snare, 96},
                                     {1, D::pedalHat, 60},
                                     {3, D::pedalHat, 60}});
            break;
        case Groove::March:
            hits.insert(hits.end(), {{0, D::kick, 100},
                                     {2, D::kick, 92},
                                     {1, D::snare, 88},
                                     {3, D::snare, 92},
                                     {3.5, D::snare, 70},
                                     {3.75, D::snare, 76}});
            break;
        case Groove::Island:
            // The one drop: kick and rim together on the third beat, nothing on the first.
            hits.insert(hits.end(), {{2, D::kick, 100}, {2, D::sideStick, 92}, {3.5, D::openHat, 60}});
            break;
        case Groove::Ballad:
            hits.insert(hits.end(), {{0, D::kick, 90}, {2.5, D::kick, 72}, {1, D::sideStick, 70}, {3, D::snare, 76}});
            break;
    }
}

void handPercussion(std::vector<Hit>& hits, Groove groove, int beatsPerBar) {
    switch (groove) {
        case Groove::Bossa:
        case Groove::Island:
            // Counts quarters of a beat, so four beats give sixteen strokes, with the louder ones
            // on the beats and halves.
            for (int quarter = 0; quarter < beatsPerBar * 4; ++quarter) {
                hits.push_back({quarter * 0.25, DrumGroove::shaker, quarter % 2 == 0 ? 58 : 40});
            }
            break;
        case Groove::Waltz:
        case Groove::Ballad: hits.push_back({0, DrumGroove::tambourine, 48}); break;
        // The remaining grooves get a tambourine on every second beat from beat 1: in four beats
        // that is 1 and 3.
        default:
            for (int beat = 1; beat < beatsPerBar; beat += 2) {
                hits.push_back({static_cast<double>(beat), DrumGroove::tambourine, 70});
            }
            break;
    }
}

// Sixteenths down the toms (triplets for the shuffle), louder as they fall; a soft tom pair for the gentle grooves.
std::vector<Hit> fillFor(Groove groove, int beatsPerBar) {
    // The fill takes up the last beat alone: from 3 in a bar of four, from 2 in a waltz of three.
    const double start = beatsPerBar - 1;
    using D = DrumGroove;
    switch (groove) {
        case Groove::Waltz:
        case Groove::Ballad: return {{start, D::midTom, 58}, {start + 0.5, D::lowTom, 64}};
        case Groove::Shuffle:
            return {{start, D::snare, 80}, {start + 1.0 / 3.0, D::midTom, 86}, {start + 2.0 / 3.0, D::floorTom, 94}};
        default:
            return {{start, D::snare, 78},
                    {start + 0.25, D::highTom, 86},
                    {start + 0.5, D::midTom, 94},
                    {start + 0.75, D::floorTom, 104}};
    }
}

}  // namespace

std::vector<Hit> DrumGroove::bar(Groove groove, Intensity intensity, int beatsPerBar, int bar) {
    std::vector<Hit> hits;
    cymbals(hits, groove, beatsPerBar);
    // The light bar stops here with one kick to mark its first beat, so an intro has neither the
    // groove's backbeat nor hand percussion.
    if (intensity == Intensity::Light) {
        hits.push_back({0, kick, 84});
        return hits;
    }
    kicksAndSnares(hits, groove, beatsPerBar, bar);
    // Lively adds to the full pattern and replaces nothing, so both share the same kicks and
    // snares.
    if (intensity == Intensity::Lively) handPercussion(hits, groove, beatsPerBar);
    return hits;
}

std::vector<Hit> DrumGroove::barWithFill(Groove groove, Intensity intensity, int beatsPerBar, int bar) {
    // Starts from the complete bar so that everything before the last beat sounds as usual.
    // Clearing has to come before the fill is inserted, or the fill's own drums would be erased
    // with the rest. In a full four-beat Pop bar the snare at 3 goes, the hats at 3 and 3.5 stay,
    // and four fill strokes come in.
    std::vector<Hit> hits = DrumGroove::bar(groove, intensity, beatsPerBar, bar);
    const double fillStart = beatsPerBar - 1;
    // The cymbals keep time through the fill; the drums make way for it.
    std::erase_if(hits, [&](const Hit& hit) {
        // The pedal hat, hand percussion and rim are not on this list, so they stop for the fill
        // along with the kicks and snares.
        return hit.beat >= fillStart && hit.key != closedHat && hit.key != ride && hit.key != openHat;
    });
    const std::vector<Hit> fill = fillFor(groove, beatsPerBar);
    hits.insert(hits.end(), fill.begin(), fill.end());
    return hits;
}

}  // namespace beatfall
