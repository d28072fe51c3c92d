/*
 * Holds the sample songs as hand-written data and hands them out by list, by category list or by
 * id. The whole list is built once, on first use, and later calls return references into it. Each
 * entry goes through one helper that fills the musical fields and derives the leaderboard id, and
 * a lock is then set on the entry just added. The data follows rules that are checked elsewhere:
 * the arranger rejects a tune or progression of the wrong length, and the song job rejects a
 * category that the category list lacks.
 */
#include "samples/SampleSongs.h"

#include <stdexcept>
#include <string>

namespace beatfall {
namespace {

// General MIDI programs, 0-based.
namespace gm {
// Printed General MIDI lists count from 1, so a number taken from one must be lowered by one: the
// flute, listed as 74, is 73 here.
constexpr int piano = 0, electricPiano = 4, celesta = 8, vibraphone = 11, marimba = 12, dulcimer = 15;
constexpr int drawbarOrgan = 16, accordion = 21, nylonGuitar = 24, steelGuitar = 25, cleanGuitar = 27;
constexpr int acousticBass = 32, fingerBass = 33, pickBass = 34, fretlessBass = 35, synthBass = 38;
constexpr int violin = 40, cello = 42, pizzicato = 45, harp = 46, strings = 48, slowStrings = 49, synthStrings = 50;
constexpr int trumpet = 56, altoSax = 65, oboe = 68, clarinet = 71, flute = 73, panFlute = 75;
constexpr int squareLead = 80, sawLead = 81, newAgePad = 88, warmPad = 89, polySynth = 90, haloPad = 94;
constexpr int sitar = 104;
}  // namespace gm

namespace kit {
// These programs go in a band's last slot, the drum kit, where a number selects a whole kit and
// not an instrument. The same number means something else in the other slots: 40 is the brush kit
// here but the violin above.
constexpr int standard = 0, room = 8, power = 16, electronic = 24, jazz = 32, brush = 40, orchestra = 48;
}  // namespace kit

// Eighteen characters, as the game services' leaderboard ids are.
std::string leaderboardOf(std::int32_t id) {
    // The id is written as two base-26 letters, so ids that differ get different suffixes: 2 gives
    // AC, 13 gives AN and 27 would give BB. The letters stay within A to Z for ids 0 to 675.
    const std::string suffix = std::string(1, static_cast<char>('A' + id / 26)) + static_cast<char>('A' + id % 26);
    return "CgkI4ZqH8vYFEAIQ" + suffix;
}

// Builds an entry from its musical parts. The locks are not parameters: they keep the struct's
// defaults of zero, which means a free song, until the caller changes one. The chorus and bridge
// arguments are chord roots, one a bar, and the verse's own progression and tunes sit inside the
// design. Strings and vectors are taken by value and moved on, so the literals in the list are not
// copied again.
SampleSong song(std::int32_t id, std::string title, std::string category, PieceDesign design,
                std::vector<int> chorus, std::string chorusPhrase, std::string chorusAnswer, std::vector<int> bridge,
                ChartDensity density) {
    SampleSong song;
    song.id = id;
    song.title = std::move(title);
    song.category = std::move(category);
    song.design = std::move(design);
    song.chorusProgression = std::move(chorus);
    song.chorusPhrase = std::move(chorusPhrase);
    song.chorusAnswer = std::move(chorusAnswer);
    song.bridgeProgression = std::move(bridge);
    song.density = density;
    // Derived from the id, so a renumbered song also changes its leaderboard.
    song.leaderboardId = leaderboardOf(id);
    return song;
}

// Tunes are written as degree:beats, with r for a rest and a bar line between bars. Degrees count
// scale steps from the tonic at 0, so 7 is the tonic an octave up and negative numbers lie below
// it. In D major the opening 4:1 4:.5 2:.5 4:1 7:1 is A, A, F sharp, A, D and adds up to four
// beats. Each phrase or answer must fill the arranger's fixed number of bars, four here, and each
// progression must name as many chord roots, or arranging throws.
std::vector<SampleSong> songs() {
    using D = ChartDensity;
    // Each design is filled by position: name, tonic as a MIDI key, mode, tempo, beats in a bar,
    // verse progression, phrase, answer, band, groove and comping. The band lists lead, second
    // voice, chords, pad, bass and kit. The second voice doubles the chorus tune and takes over in
    // the bridge, so it needs a sound that can carry a melody alone. A pad of -1 means the band
    // has none, as in the two songs that use it. Because the fields have no labels, swapping two
    // numbers still compiles and only changes the sound.
    std::vector<SampleSong> list;
    // Spring rain: folk-pop in D, flute over strummed steel guitar.
    list.push_back(song(2, "باران بهاری", "pop",
                        {"spring_rain", 62, Mode::Major, 116, 4, {0, 5, 3, 4},
                         "4:1 4:.5 2:.5 4:1 7:1 | 7:1.5 5:.5 4:2 | 3:1 5:.5 3:.5 2:1 0:1 | 1:2 4:1 r:1",
                         "4:1 4:.5 2:.5 4:1 7:1 | 9:1.5 7:.5 5:2 | 5:1 3:.5 5:.5 7:1 5:1 | 4:3 r:1",
                         {gm::flute, gm::violin, gm::steelGuitar, gm::strings, gm::fingerBass, kit::standard},
                         Groove::Pop, Comping::Strum},
                        {0, 4, 5, 3}, "7:1.5 7:.5 9:1 7:1 | 6:1.5 4:.5 8:2 | 9:1 7:.5 9:.5 11:1 9:1 | 7:1 5:1 3:2",
                        "7:1.5 7:.5 9:1 11:1 | 11:1.5 8:.5 8:2 | 9:1 7:.5 9:.5 7:1 5:1 | 7:3 r:1", {5, 3, 0, 4},
                        D::Medium));
    // Tehran nights: a dance track in A minor, square lead over off-beat synth stabs.
    list.push_back(song(3, "شب‌های تهران", "electronic",
                        {"tehran_nights", 57, Mode::Minor, 128, 4, {0, 5, 6, 4},
                         "0:.5 2:.5 4:.5 2:.5 4:1 7:1 | 7:.5 5:.5 4:.5 2:.5 0:1 2:1 | "
                         "6:.5 4:.5 6:.5 8:.5 8:1 6:1 | 4:.5 6:.5 8:.5 6:.5 4:2",
                         "0:.5 2:.5 4:.5 2:.5 4:1 7:1 | 9:.5 7:.5 5:.5 4:.5 5:1 7:1 | "
                         "8:.5 6:.5 8:.5 10:.5 10:1 8:1 | 6:.5 4:.5 6:.5 8:.5 4:2",
                         {gm::squareLead, gm::sawLead, gm::polySynth, gm::newAgePad, gm::synthBass, kit::electronic},
                         Groove::FourOnFloor, Comping::Offbeat},
                        {5, 2, 6, 0},
                        "9:1 9:.5 7:.5 9:1 12:1 | 11:1 9:.5 11:.5 9:1 7:1 | 8:.5 8:.5 6:.5 8:.5 10:1 8:1 | "
                        "7:.5 9:.5 11:.5 9:.5 7:2",
                        "9:1 9:.5 7:.5 9:1 12:1 | 13:1 11:.5 9:.5 11:1 9:1 | 10:.5 8:.5 10:.5 12:.5 13:1 10:1 | "
                        "11:.5 9:.5 7:.5 4:.5 7:2",
                        {3, 0, 5, 6}, D::Dense));
    // Locks act on the entry pushed last, here Tehran nights, so each such line must stay directly
    // behind its own push_back. A song inserted in between would take over the lock and leave this
    // one free.
    list.back().coinPrice = 150;
    // Garden lane: a slow song in E harmonic minor, oboe over harp arpeggios.
    list.push_back(song(4, "کوچه باغ", "traditional",
                        {"garden_lane", 64, Mode::HarmonicMinor, 88, 4, {0, 3, 4, 0},
                         "4:2 2:1 0:1 | 3:2 5:1 3:1 | 4:1 6:1 8:2 | 7:3 r:1",
                         "4:2 7:1 4:1 | 5:2 3:1 5:1 | 6:1 4:1 1:2 | 0:3 r:1",
                         {gm::oboe, gm::flute, gm::harp, gm::slowStrings, gm::acousticBass, kit::brush},
                         Groove::Ballad, Comping::Arpeggio},
                        {5, 3, 4, 0}, "7:2 9:1 7:1 | 5:2 7:1 8:1 | 8:2 6:1 4:1 | 7:3 r:1",
                        "9:2 7:1 9:1 | 10:2 7:1 5:1 | 6:2 8:1 6:1 | 7:3 r:1", {3, 0, 5, 4}, D::Light));
    // Fire dance: driving D minor, saw lead over the power kit.
    list.push_back(song(5, "رقص آتش", "electronic",
                        {"fire_dance", 62, Mode::Minor, 145, 4, {0, 6, 5, 6},
                         "4:.5 4:.5 2:.5 4:.5 7:1 4:1 | 6:.5 6:.5 4:.5 6:.5 8:1 6:1 | "
                         "5:.5 5:.5 4:.5 2:.5 0:1 2:1 | 1:.5 3:.5 4:.5 6:.5 6:2",
                         "4:.5 4:.5 2:.5 4:.5 7:1 9:1 | 8:.5 8:.5 6:.5 8:.5 10:1 8:1 | "
                         "7:.5 5:.5 7:.5 9:.5 9:1 7:1 | 6:.5 8:.5 6:.5 3:.5 6:2",
                         {gm::sawLead, gm::squareLead, gm::polySynth, gm::warmPad, gm::synthBass, kit::power},
                         Groove::Pop, Comping::Offbeat},
                        {0, 3, 6, 4},
                        "7:.5 9:.5 11:.5 9:.5 7:1 11:1 | 10:.5 12:.5 10:.5 8:.5 7:1 5:1 | "
                        "6:.5 8:.5 10:.5 8:.5 6:1 10:1 | 8:.5 6:.5 4:.5 6:.5 8:2",
                        "7:.5 9:.5 11:.5 9:.5 7:1 11:1 | 12:.5 10:.5 12:.5 14:.5 12:1 10:1 | "
                        "13:.5 10:.5 8:.5 10:.5 13:1 10:1 | 11:.5 8:.5 6:.5 4:.5 4:2",
                        {5, 6, 3, 4}, D::Dense));
    // Fire dance opens with one video. Its coin price and minimums stay at zero, so this is its
    // single lock, as with the other locked songs.
    list.back().viedoNeeded = 1;
    // North breeze: a bossa nova in G dorian, pan flute over nylon guitar.
    list.push_back(song(6, "نسیم شمال", "traditional",
                        {"north_breeze", 67, Mode::Dorian, 100, 4, {0, 3, 0, 3},
                         "4:1.5 2:.5 0:1 2:1 | 3:1.5 5:.5 7:1 5:1 | 4:1.5 2:.5 4:1 7:1 | 5:2 3:1 r:1",
                         "7:1.5 6:.5 4:1 2:1 | 5:1.5 7:.5 10:1 7:1 | 9:1.5 7:.5 4:1 2:1 | 3:3 r:1",
                         {gm::panFlute, gm::clarinet, gm::nylonGuitar, gm::slowStrings, gm::fretlessBass, kit::jazz},
                         Groove::Bossa, Comping::BossaNova},
                        {2, 3, 6, 0}, "4:1 6:.5 4:.5 2:1 4:1 | 5:1.5 3:.5 7:2 | 6:1 8:.5 6:.5 10:1 8:1 | 7:3 r:1",
                        "9:1 8:.5 6:.5 4:1 6:1 | 7:1.5 5:.5 3:2 | 8:1 6:.5 8:.5 10:1 6:1 | 4:1 2:1 0:2", {3, 6, 2, 4},
                        D::Medium));
    // North breeze needs three stars. Its verse rocks between roots 0 and 3. In G dorian the
    // raised sixth, E natural, makes the chord on 3 a C major triad, which a plain minor mode
    // would turn into C minor.
    list.back().minStar = 3;
    // Starfish: an island groove in F, marimba over off-beat guitar, a flute singing the bridge.
    list.push_back(song(7, "ستاره دریا", "pop",
                        {"starfish", 65, Mode::Major, 122, 4, {0, 3, 1, 4},
                         "4:.5 4:.5 2:.5 4:1 7:1.5 | 5:.5 5:.5 3:.5 5:1 7:1.5 | 8:.5 7:.5 5:.5 3:1 1:1.5 | 4:1 6:1 8:2",
                         "4:.5 4:.5 2:.5 4:1 7:1.5 | 7:.5 5:.5 3:.5 5:1 3:1.5 | 1:.5 3:.5 5:.5 8:1 5:1.5 | 4:2 r:2",
                         {gm::marimba, gm::flute, gm::cleanGuitar, -1, gm::fingerBass, kit::power},
                         Groove::Island, Comping::Offbeat},
                        {0, 5, 3, 4}, "7:1 7:.5 9:.5 7:1 4:1 | 5:1 7:.5 9:.5 7:2 | 5:1 5:.5 7:.5 5:1 3:1 | 4:1 6:.5 8:.5 8:2",
                        "7:1 7:.5 9:.5 11:1 9:1 | 9:1 7:.5 5:.5 7:2 | 10:1 9:.5 7:.5 5:1 3:1 | 4:1 6:1 4:2",
                        {5, 1, 3, 4}, D::Medium));
    // New moon: a night song in C minor, celesta over harp and a halo pad.
    list.push_back(song(8, "ماه نو", "traditional",
                        {"new_moon", 60, Mode::Minor, 80, 4, {0, 5, 3, 4},
                         "4:2 3:1 2:1 | 2:2 0:1 2:1 | 3:2 5:1 3:1 | 4:3 r:1",
                         "4:2 7:1 4:1 | 5:2 7:1 9:1 | 7:2 5:1 3:1 | 4:3 r:1",
                         {gm::celesta, gm::cello, gm::harp, gm::haloPad, gm::fretlessBass, kit::brush},
                         Groove::Ballad, Comping::Arpeggio},
                        {5, 6, 0, 0}, "9:2 7:1 5:1 | 8:2 6:1 8:1 | 7:2 9:1 11:1 | 7:3 r:1",
                        "12:2 9:1 7:1 | 10:2 8:1 6:1 | 7:1 9:1 4:1 2:1 | 0:3 r:1", {3, 4, 5, 6}, D::Light));
    // New moon costs 100 coins. At 80 beats a minute it is the slowest song, where a bar of four
    // beats lasts three seconds, so an added bar lengthens it more than it would any other song.
    list.back().coinPrice = 100;
    // Blue wave: bright E major dance, vibraphone over synth stabs.
    list.push_back(song(9, "موج آبی", "electronic",
                        {"blue_wave", 64, Mode::Major, 136, 4, {0, 4, 5, 3},
                         "0:.5 2:.5 4:1 4:.5 2:.5 4:1 | 4:.5 6:.5 8:1 8:.5 6:.5 4:1 | "
                         "5:.5 7:.5 9:1 9:.5 7:.5 5:1 | 3:.5 5:.5 7:1 5:2",
                         "7:.5 6:.5 4:1 4:.5 2:.5 0:1 | 1:.5 2:.5 4:1 6:.5 4:.5 1:1 | "
                         "2:.5 4:.5 5:1 7:.5 5:.5 2:1 | 3:1 5:1 3:2",
                         {gm::vibraphone, gm::squareLead, gm::polySynth, gm::synthStrings, gm::synthBass,
                          kit::electronic},
                         Groove::FourOnFloor, Comping::Offbeat},
                        {3, 0, 4, 5},
                        "7:1 7:.5 5:.5 7:1 10:1 | 9:1 7:.5 9:.5 11:2 | 11:1 8:.5 6:.5 8:1 11:1 | 9:2 7:1 r:1",
                        "7:1 7:.5 5:.5 7:1 10:1 | 11:1 9:.5 7:.5 9:2 | 8:1 6:.5 8:.5 11:1 8:1 | 7:1 9:1 12:2",
                        {5, 4, 3, 4}, D::Medium));
    // Blue wave needs two crowns. Its chorus phrase and answer begin with the same bar and part in
    // the second, a pattern worth keeping when either string is edited.
    list.back().minCrown = 2;
    // Silk road: A harmonic minor, sitar over dulcimer, its augmented third chord the colour of the road.
    list.push_back(song(10, "جاده ابریشم", "traditional",
                        {"silk_road", 57, Mode::HarmonicMinor, 96, 4, {0, 3, 4, 0},
                         "0:.5 1:.5 2:1 4:1 2:1 | 3:.5 2:.5 3:1 5:1 3:1 | 4:.5 5:.5 6:1 4:1 2:.5 1:.5 | 0:3 r:1",
                         "4:.5 5:.5 6:1 7:1 4:1 | 5:.5 4:.5 3:1 7:1 5:1 | 6:.5 7:.5 8:1 6:1 4:1 | 7:3 r:1",
                         {gm::sitar, gm::flute, gm::dulcimer, gm::strings, gm::acousticBass, kit::room},
                         Groove::HalfTime, Comping::Block},
                        {5, 2, 3, 4},
                        "7:1 9:1 12:1 9:1 | 9:.5 8:.5 9:1 11:1 9:1 | 10:.5 9:.5 10:1 12:1 10:1 | 11:1 13:1 11:2",
                        "12:1 9:1 7:1 9:1 | 11:.5 9:.5 8:1 9:1 11:1 | 12:.5 10:.5 8:1 7:1 5:1 | 6:1 8:1 4:2",
                        {0, 5, 3, 4}, D::Medium));
    // Silk road opens with one video. Root 2 in its chorus stacks degrees 2, 4 and 6. In A
    // harmonic minor these are C, E and G sharp, two major thirds, hence the augmented chord;
    // changing the mode to plain minor would lose it.
    list.back().viedoNeeded = 1;
    // Golden sun: a swung B flat shuffle, trumpet over organ.
    list.push_back(song(11, "خورشید طلایی", "pop",
                        {"golden_sun", 58, Mode::Major, 108, 4, {0, 3, 0, 4},
                         "0:2/3 2:1/3 4:1 7:1 4:1 | 5:2/3 7:1/3 5:1 3:1 5:1 | 4:2/3 2:1/3 4:1 7:1 9:1 | 8:2 6:1 r:1",
                         "7:2/3 7:1/3 9:1 7:1 4:1 | 5:2/3 3:1/3 5:1 7:1 10:1 | 9:2/3 7:1/3 4:1 2:1 4:1 | 4:2 1:1 r:1",
                         {gm::trumpet, gm::altoSax, gm::drawbarOrgan, -1, gm::pickBass, kit::standard},
                         Groove::Shuffle, Comping::Backbeat},
                        {3, 0, 4, 0},
                        "10:1 10:2/3 9:1/3 7:1 5:1 | 7:2/3 9:1/3 7:1 4:2 | 8:1 8:2/3 6:1/3 4:1 6:1 | 7:3 r:1",
                        "10:1 10:2/3 9:1/3 10:1 12:1 | 11:2/3 9:1/3 7:1 9:2 | 8:1 6:2/3 4:1/3 6:1 8:1 | 7:2 0:1 r:1",
                        {5, 1, 4, 4}, D::Medium));
    // Funfair: a quick G major polka-pop, accordion over piano.
    list.push_back(song(12, "شهر بازی", "pop",
                        {"funfair", 55, Mode::Major, 156, 4, {0, 4, 5, 3},
                         "4:.5 4:.5 4:.5 2:.5 0:1 2:1 | 1:.5 1:.5 1:.5 4:.5 6:1 4:1 | "
                         "5:.5 5:.5 7:.5 5:.5 2:1 0:1 | 3:.5 3:.5 5:.5 3:.5 7:2",
                         "4:.5 4:.5 4:.5 7:.5 9:1 7:1 | 8:.5 8:.5 8:.5 6:.5 4:1 6:1 | "
                         "7:.5 7:.5 9:.5 7:.5 5:1 2:1 | 3:.5 5:.5 7:.5 5:.5 3:2",
                         {gm::accordion, gm::clarinet, gm::piano, gm::strings, gm::fingerBass, kit::standard},
                         Groove::Pop, Comping::Strum},
                        {3, 4, 2, 5},
                        "7:.5 7:.5 5:.5 7:.5 10:1 7:1 | 8:.5 8:.5 6:.5 8:.5 11:1 8:1 | "
                        "6:.5 6:.5 4:.5 6:.5 9:1 6:1 | 7:.5 9:.5 7:.5 5:.5 7:2",
                        "10:.5 10:.5 9:.5 7:.5 10:1 12:1 | 11:.5 11:.5 10:.5 8:.5 11:1 13:1 | "
                        "13:.5 11:.5 9:.5 11:.5 9:1 6:1 | 7:.5 9:.5 12:.5 9:.5 7:2",
                        {5, 3, 1, 4}, D::Dense));
    // Funfair needs six stars, twice as many as North breeze. The song before it writes its swing
    // as 2/3 and 1/3 of a beat, pairs that add up to one whole beat and so keep the bar at four.
    list.back().minStar = 6;
    // Flight: the fastest, B minor, saw lead over a half-time beat and synth arpeggios.
    list.push_back(song(13, "پرواز", "electronic",
                        {"flight", 59, Mode::Minor, 170, 4, {0, 5, 2, 6},
                         "0:.5 2:.5 4:1 2:.5 0:.5 2:1 | 0:.5 2:.5 0:1 -2:1 0:1 | 2:.5 4:.5 6:1 4:.5 2:.5 4:1 | "
                         "3:.5 1:.5 3:1 6:2",
                         "4:.5 7:.5 9:1 7:.5 4:.5 2:1 | 2:.5 0:.5 2:1 5:1 7:1 | 6:.5 4:.5 2:1 4:.5 6:.5 9:1 | "
                         "8:.5 6:.5 8:1 10:2",
                         {gm::sawLead, gm::squareLead, gm::polySynth, gm::warmPad, gm::synthBass, kit::electronic},
                         Groove::HalfTime, Comping::Arpeggio},
                        {5, 6, 0, 4},
                        "9:1 7:.5 9:.5 12:1 9:1 | 10:1 8:.5 10:.5 13:1 10:1 | 11:1 9:.5 11:.5 14:1 11:1 | "
                        "11:.5 10:.5 8:1 6:2",
                        "12:1 9:.5 12:.5 14:1 12:1 | 13:1 10:.5 13:.5 15:1 13:1 | 14:.5 11:.5 9:.5 11:.5 14:1 11:1 | "
                        "13:.5 11:.5 8:.5 6:.5 4:2",
                        {3, 0, 6, 4}, D::Dense));
    // Flight needs one cup. Its verse dips to degree -2, two scale steps under the tonic, which is
    // G in B minor.
    list.back().minCup = 1;
    return list;
}

}  // namespace

// The static list is initialised on the first call, and the language makes that safe when threads
// arrive together. It lives until the program ends, so pointers and references to its songs stay
// valid throughout a job.
const std::vector<SampleSong>& SampleSongs::all() {
    static const std::vector<SampleSong> list = songs();
    return list;
}

// The ids here must match the category strings in the song list exactly, since both the song count
// and the name lookup compare them. The order is also the order in categories.json and decides
// which cover number each category gets.
const std::vector<SampleCategory>& SampleSongs::categories() {
    static const std::vector<SampleCategory> list{
        {"pop", "پاپ"}, {"electronic", "الکترونیک"}, {"traditional", "سنتی"}};
    return list;
}

// Searches the list from the front, so ids must be unique: with a duplicate, the later song could
// not be reached. The range in the message is fixed text and has to be changed by hand when songs
// are added or removed.
const SampleSong& SampleSongs::song(std::int32_t id) {
    for (const SampleSong& candidate : all()) {
        if (candidate.id == id) return candidate;
    }
    throw std::out_of_range("there is no sample song " + std::to_string(id) + " (the songs are 2 to 13)");
}

}  // namespace beatfall
