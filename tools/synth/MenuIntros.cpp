#include "synth/MenuIntros.h"

#include <stdexcept>
#include <string>

namespace beatfall {
namespace {

// General MIDI programs, 0-based.
namespace gm {
constexpr int piano = 0, electricPiano = 4, celesta = 8, vibraphone = 11, marimba = 12, drawbarOrgan = 16;
constexpr int accordion = 21, nylonGuitar = 24, steelGuitar = 25, cleanGuitar = 27;
constexpr int acousticBass = 32, fingerBass = 33, pickBass = 34, fretlessBass = 35, synthBass = 38;
constexpr int violin = 40, contrabass = 43, pizzicato = 45, harp = 46, strings = 48, slowStrings = 49, choir = 52;
constexpr int trumpet = 56, tuba = 58, frenchHorn = 60, altoSax = 65, tenorSax = 66, oboe = 68, clarinet = 71;
constexpr int flute = 73, panFlute = 75, squareLead = 80, sawLead = 81, newAgePad = 88, warmPad = 89, polySynth = 90;
constexpr int steelDrums = 114;
}  // namespace gm

// Drum kits: programs of the drum bank.
namespace kit {
constexpr int standard = 0, room = 8, power = 16, electronic = 24, jazz = 32, brush = 40, orchestra = 48;
}  // namespace kit

std::vector<PieceDesign> designs() {
    std::vector<PieceDesign> pieces;
    // 1: a sunny folk-pop tune, flute over strummed guitar: I V vi IV.
    pieces.push_back({"intro_1",
                      74,
                      Mode::Major,
                      112,
                      4,
                      {0, 4, 5, 3},
                      "4:1 2:.5 4:.5 7:1.5 6:.5 | 6:1.5 4:.5 1:1 2:1 | 2:1 0:.5 2:.5 5:1.5 4:.5 | 3:1 5:1 3:2",
                      "7:1 6:.5 7:.5 9:1 7:1 | 8:1.5 6:.5 4:2 | 5:1 4:.5 5:.5 7:1 9:1 | 7:1 5:1 3:1 4:1",
                      {gm::flute, gm::violin, gm::steelGuitar, gm::strings, gm::fingerBass, kit::standard},
                      Groove::Pop,
                      Comping::Strum});
    // 2: a dreamy half-time groove in A minor, vibraphone over electric piano: i VI III VII.
    pieces.push_back({"intro_2",
                      69,
                      Mode::Minor,
                      106,
                      4,
                      {0, 5, 2, 6},
                      "4:1.5 2:.5 0:1 2:1 | 0:1.5 -2:.5 0:1 2:1 | 4:1.5 2:.5 6:1 4:1 | 3:2 1:1 r:1",
                      "7:1.5 6:.5 4:1 7:1 | 7:1 5:1 4:1 2:1 | 6:1.5 4:.5 2:1 4:1 | 3:1 4:.5 3:.5 1:2",
                      {gm::vibraphone, gm::clarinet, gm::electricPiano, gm::warmPad, gm::fretlessBass, kit::room},
                      Groove::HalfTime,
                      Comping::Arpeggio});
    // 3: a dance track in F, square lead over off-beat synth stabs: I vi IV V.
    pieces.push_back({"intro_3",
                      65,
                      Mode::Major,
                      132,
                      4,
                      {0, 5, 3, 4},
                      "0:.5 2:.5 4:.5 7:1 4:.5 2:1 | 5:.5 4:.5 2:.5 0:1 2:.5 0:1 | "
                      "3:.5 5:.5 7:.5 5:1 3:.5 5:1 | 4:1.5 6:.5 8:1 r:1",
                      "7:.5 7:.5 9:.5 7:1 4:.5 2:1 | 5:.5 5:.5 7:.5 5:1 4:.5 2:1 | "
                      "3:.5 3:.5 5:.5 7:1 5:.5 3:1 | 4:.5 6:.5 8:.5 11:1.5 r:1",
                      {gm::squareLead, gm::sawLead, gm::polySynth, gm::newAgePad, gm::synthBass, kit::electronic},
                      Groove::FourOnFloor,
                      Comping::Offbeat});
    // 4: a waltz in G, clarinet over piano and pizzicato: eight bars from I to I.
    pieces.push_back({"intro_4",
                      67,
                      Mode::Major,
                      150,
                      3,
                      {0, 3, 4, 0, 5, 1, 4, 0},
                      "4:2 2:1 | 5:2 3:1 | 4:1 6:1 8:1 | 7:3 | 9:1.5 7:.5 5:1 | 8:2 5:1 | 6:1 8:1 6:1 | 7:2 r:1",
                      "7:2 9:1 | 10:2 7:1 | 8:1 6:1 4:1 | 2:2 4:1 | 5:1 7:1 9:1 | 8:2 10:1 | 11:1.5 8:.5 6:1 | 7:3",
                      {gm::clarinet, gm::accordion, gm::piano, gm::strings, gm::pizzicato, kit::brush},
                      Groove::Waltz,
                      Comping::WaltzBeats});
    // 5: a bossa nova in E minor, alto sax over nylon guitar: i iv VII III.
    pieces.push_back({"intro_5",
                      64,
                      Mode::Minor,
                      102,
                      4,
                      {0, 3, 6, 2},
                      "4:1.5 2:1 4:.5 7:1 | 5:1.5 3:1 5:.5 7:1 | 6:1.5 3:1 1:.5 3:1 | 4:2.5 r:1.5",
                      "7:.5 6:.5 4:1 2:.5 4:1.5 | 5:.5 4:.5 3:1 0:.5 3:1.5 | 3:.5 4:.5 6:1 8:.5 6:1.5 | 6:1 4:1 2:2",
                      {gm::altoSax, gm::flute, gm::nylonGuitar, gm::slowStrings, gm::acousticBass, kit::jazz},
                      Groove::Bossa,
                      Comping::BossaNova});
    // 6: a shuffle in B flat mixolydian, trumpet over organ: I bVII IV I.
    pieces.push_back({"intro_6",
                      58,
                      Mode::Mixolydian,
                      120,
                      4,
                      {0, 6, 3, 0},
                      "0:2/3 2:1/3 4:1 7:1 4:1 | 6:2/3 8:1/3 10:1 8:1 6:1 | 5:2/3 3:1/3 5:1 7:1 5:1 | 4:2 r:2",
                      "7:2/3 7:1/3 9:1 7:2/3 4:1/3 2:1 | 8:2/3 6:1/3 3:1 6:1 8:1 | 7:2/3 5:1/3 3:1 5:1 7:1 | "
                      "2:1 4:1 7:2",
                      {gm::trumpet, gm::tenorSax, gm::drawbarOrgan, -1, gm::pickBass, kit::standard},
                      Groove::Shuffle,
                      Comping::Backbeat});
    // 7: a march in C minor, French horn over strings and choir: i VI iv V.
    pieces.push_back({"intro_7",
                      60,
                      Mode::HarmonicMinor,
                      98,
                      4,
                      {0, 5, 3, 4},
                      "0:1 4:1.5 2:.5 0:1 | 0:1.5 -2:.5 0:1 2:1 | 3:1.5 5:.5 7:1 5:1 | 4:2 6:1 4:1",
                      "7:1.5 6:.5 7:1 4:1 | 5:1.5 4:.5 2:1 0:1 | 3:1 5:1 7:1 8:1 | 6:2 4:2",
                      {gm::frenchHorn, gm::trumpet, gm::strings, gm::choir, gm::tuba, kit::orchestra},
                      Groove::March,
                      Comping::Block});
    // 8: an island groove in A, steel drums over off-beat guitar: I IV ii V.
    pieces.push_back({"intro_8",
                      69,
                      Mode::Major,
                      126,
                      4,
                      {0, 3, 1, 4},
                      "4:.5 4:.5 2:.5 4:1 7:1.5 | 5:.5 5:.5 3:.5 5:1 7:1.5 | 8:.5 7:.5 5:.5 3:1 1:1.5 | 4:1 6:1 8:2",
                      "7:.5 9:.5 7:.5 4:1 2:1.5 | 3:.5 5:.5 7:.5 10:1 7:1.5 | 8:.5 10:.5 8:.5 5:1 3:1.5 | "
                      "4:.5 6:.5 8:.5 11:2.5",
                      {gm::steelDrums, gm::marimba, gm::cleanGuitar, -1, gm::fingerBass, kit::power},
                      Groove::Island,
                      Comping::Offbeat});
    // 9: a gentle ballad in E flat, celesta over harp arpeggios: I iii vi IV.
    pieces.push_back({"intro_9",
                      63,
                      Mode::Major,
                      100,
                      4,
                      {0, 2, 5, 3},
                      "7:1 4:1 2:1 4:1 | 6:1.5 4:.5 2:2 | 5:1 7:1 9:1 7:1 | 5:2 3:1 4:1",
                      "9:1.5 7:.5 4:1 7:1 | 11:1.5 9:.5 6:2 | 12:1 9:1 7:1 5:1 | 7:1 5:1 3:2",
                      {gm::celesta, gm::panFlute, gm::harp, gm::newAgePad, gm::fretlessBass, kit::brush},
                      Groove::Ballad,
                      Comping::Arpeggio});
    return pieces;
}

}  // namespace

const std::vector<PieceDesign>& MenuIntros::all() {
    static const std::vector<PieceDesign> pieces = designs();
    return pieces;
}

const PieceDesign& MenuIntros::design(int number) {
    if (number < 1 || number > count) throw std::out_of_range("there is no menu intro " + std::to_string(number));
    return all()[static_cast<std::size_t>(number - 1)];
}

}  // namespace beatfall
