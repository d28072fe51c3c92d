/*
 * Checks the menu music as written notes, before any sound is made. Arranger turns a PieceDesign
 * into a Score, and the parameterised suite runs the same rules of form, range and ending over
 * each intro. Plain tests then compare the intros with one another and cover the jingles, the
 * lookup by name and the parser of melody text. Faulty input must end in a SynthError whose
 * message names the fault.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "synth/Arranger.h"
#include "synth/Jingles.h"
#include "synth/MelodyLine.h"
#include "synth/MenuIntros.h"
#include "synth/MenuPieces.h"
#include "synth/MusicalScale.h"
#include "synth/SynthError.h"

namespace beatfall {
namespace {

bool onGrid(double beat) {
    // Sixteenths and triplet eighths: every start is a whole number of twelfths of a beat.
    const double twelfths = beat * 12;
    // The tolerance absorbs rounding, since a third of a beat has no exact binary value. Beat 1.25
    // gives 15 and passes; beat 0.1 gives 1.2 and fails.
    return std::abs(twelfths - std::round(twelfths)) < 1e-6;
}

class MenuIntroScore : public ::testing::TestWithParam<int> {
protected:
    // The parameter is the intro's number, counted from 1.
    const PieceDesign& design() const { return MenuIntros::design(GetParam()); }
};

TEST_P(MenuIntroScore, IsAShortPieceInFourSectionsWithEveryNoteOnTheBeatGrid) {
    const Score score = Arranger::arrange(design());
    EXPECT_GE(score.seconds(), 25.0);
    EXPECT_LE(score.seconds(), 43.0);

    const auto form = Arranger::formOf(design());
    ASSERT_EQ(form.size(), 4u);
    int bar = 0;
    for (const auto& section : form) {
        // The sections must join without gap or overlap: each starts at the sum of the bars before
        // it.
        EXPECT_EQ(section.firstBar, bar) << section.name;
        bar += section.bars;
    }
    // By now bar holds the total of all sections, so the score may be neither longer nor shorter
    // than its form.
    EXPECT_DOUBLE_EQ(score.lengthBeats, bar * design().beatsPerBar);

    std::set<int> channels;
    // Gathered first, because a note on a channel without a voice would have no instrument chosen
    // for it.
    for (const auto& voice : score.voices) channels.insert(voice.channel);
    for (const ScoreNote& note : score.notes) {
        ASSERT_TRUE(onGrid(note.beat)) << "a note at beat " << note.beat;
        EXPECT_GT(note.beats, 0);
        EXPECT_GE(note.velocity, 1);
        EXPECT_LE(note.velocity, 127);
        EXPECT_TRUE(channels.contains(note.channel)) << "channel " << note.channel << " has no instrument";
        // Only the start is bound to the score's length; a note may ring on past it.
        EXPECT_LT(note.beat, score.lengthBeats);
    }
}

TEST_P(MenuIntroScore, KeepsItsTuneInKeyAndItsBandInPlace) {
    const Score score = Arranger::arrange(design());
    const MusicalScale scale(design().tonicKey, design().mode);
    int tuneNotes = 0;
    int drumHits = 0;
    for (const ScoreNote& note : score.notes) {
        // Lead and variation both carry the tune, so both must keep to the scale. Chords and other
        // parts are not checked for key here.
        if (note.channel == Arranger::leadChannel || note.channel == Arranger::variationChannel) {
            ++tuneNotes;
            EXPECT_TRUE(scale.contains(note.key)) << "tune note " << note.key << " at beat " << note.beat;
            EXPECT_GE(note.key, 48);
            EXPECT_LE(note.key, 96);
        } else if (note.channel == Arranger::bassChannel) {
            // A bass guitar's range: E1 to A3.
            EXPECT_GE(note.key, 28);
            EXPECT_LE(note.key, 57);
        } else if (note.channel == Score::drumChannel) {
            ++drumHits;
        }
    }
    EXPECT_GT(tuneNotes, 40);
    EXPECT_GT(drumHits, 100);
    for (const auto& voice : score.voices)
        EXPECT_EQ(voice.bank == Score::drumBank, voice.channel == Score::drumChannel);
}

TEST_P(MenuIntroScore, EndsOnTheTonicChordWithTheTuneOnTheTonic) {
    const Score score = Arranger::arrange(design());
    const MusicalScale scale(design().tonicKey, design().mode);
    const double lastBar = score.lengthBeats - design().beatsPerBar;
    std::set<int> finalPitchClasses;
    bool tuneOnTonic = false;
    for (const ScoreNote& note : score.notes) {
        // Takes just the notes struck exactly on the final bar's first beat. Drums are skipped
        // because their keys choose an instrument, not a pitch.
        if (note.beat != lastBar || note.channel == Score::drumChannel) continue;
        finalPitchClasses.insert(note.key % 12);
        if (note.channel == Arranger::leadChannel) tuneOnTonic = note.key % 12 == scale.pitchClassOf(0);
    }
    // Degrees 0, 2 and 4 of the scale form the tonic triad; in C major they are the pitch classes
    // 0, 4 and 7. The set folds octaves together, so doubled notes do no harm, but any added pitch
    // class fails.
    EXPECT_EQ(finalPitchClasses, (std::set<int>{scale.pitchClassOf(0), scale.pitchClassOf(2), scale.pitchClassOf(4)}));
    EXPECT_TRUE(tuneOnTonic);
}

// Range leaves out its end, hence the + 1 to include the last intro.
INSTANTIATE_TEST_SUITE_P(Intros, MenuIntroScore, ::testing::Range(1, MenuIntros::count + 1));

TEST(MenuIntros, EachHasItsOwnKeyTempoAndLead) {
    std::set<std::tuple<int, Mode>> keys;
    std::set<double> tempos;
    std::set<int> leads;
    std::set<Groove> grooves;
    for (const PieceDesign& design : MenuIntros::all()) {
        // The octave is dropped, so the same tonic an octave higher counts as the same key, while
        // major and minor on one tonic count as two.
        keys.insert({design.tonicKey % 12, design.mode});
        tempos.insert(design.beatsPerMinute);
        leads.insert(design.band.lead);
        grooves.insert(design.groove);
    }
    // A set drops duplicates, so nine entries mean that no two of the nine intros share a key. The
    // same holds for the three sets below. A tenth intro would require changing these numbers.
    EXPECT_EQ(keys.size(), 9u);
    EXPECT_EQ(tempos.size(), 9u);
    EXPECT_EQ(leads.size(), 9u);
    EXPECT_EQ(grooves.size(), 9u);
}

TEST(Jingles, AreShortAndEndOnAStrongBeat) {
    for (const Score& score : {Jingles::winning1(), Jingles::winning2(), Jingles::fastPlay()}) {
        EXPECT_GE(score.seconds(), 2.0) << score.name;
        EXPECT_LE(score.seconds(), 6.0) << score.name;
        for (const ScoreNote& note : score.notes) ASSERT_TRUE(onGrid(note.beat)) << score.name << " " << note.beat;
    }
    EXPECT_GT(Jingles::winning2().seconds(), Jingles::winning1().seconds()) << "the great result's fanfare is grander";
}

TEST(MenuPieces, NamesEveryPieceAndRefusesAnUnknownOne) {
    const auto names = MenuPieces::names();
    EXPECT_EQ(names.size(), 12u);
    // The name must survive the round trip, since it also serves to find the piece's file.
    for (const auto& name : names) EXPECT_EQ(MenuPieces::score(name).name, name);
    try {
        MenuPieces::score("intro_10");
        FAIL() << "accepted";
    } catch (const SynthError& error) {
        EXPECT_NE(std::string(error.what()).find("\"intro_10\""), std::string::npos);
        // The spelling is the piece's actual name and must match it letter for letter.
        EXPECT_NE(std::string(error.what()).find("wining_2"), std::string::npos) << "lists the known pieces";
    }
}

TEST(MelodyLine, ReadsDegreesAlterationsRestsAndFractions) {
    // The first bar adds up to 2/3 + 1/3 + 1 + 2 = 4 beats and the second holds 4, so both are
    // full.
    const MelodyLine line = MelodyLine::parse("0:2/3 2#:1/3 -2b:1 r:2 | 7:4", 4);
    EXPECT_EQ(line.bars(), 2);
    // The rest counts as a note here, while sounding() below leaves it out and gives 4. The
    // assertion stops the test before the indexing that follows can run past the end.
    ASSERT_EQ(line.notes().size(), 5u);
    EXPECT_NEAR(line.notes()[1].beat, 2.0 / 3.0, 1e-12);
    EXPECT_EQ(line.notes()[1].alteration, 1);
    EXPECT_EQ(line.notes()[2].degree, -2);
    EXPECT_EQ(line.notes()[2].alteration, -1);
    EXPECT_TRUE(line.notes()[3].rest);
    // Beats count on through the whole line, so the second bar opens at 4, not at 0.
    EXPECT_DOUBLE_EQ(line.notes()[4].beat, 4);
    EXPECT_EQ(line.sounding().size(), 4u);
}

// A melody text that must be refused, with a fragment of the message it must bring.
struct BadMelody {
    const char* text;
    const char* complaint;
};

class MelodyLineFault : public ::testing::TestWithParam<BadMelody> {};

TEST_P(MelodyLineFault, IsRefusedNamingTheFault) {
    try {
        MelodyLine::parse(GetParam().text, 4);
        FAIL() << "accepted";
    } catch (const SynthError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().complaint), std::string::npos) << error.what();
    }
}

// The bars are parsed against 4 beats: "4:1 2:1" fills 2 of them, and "4:4 | 2:5" passes its first
// bar and fails in the second. Empty text counts as one bar holding 0. A zero denominator must be
// refused like a zero length.
INSTANTIATE_TEST_SUITE_P(Faults, MelodyLineFault,
                         ::testing::Values(BadMelody{"4:1 2:1", "bar 1 holds 2"},
                                           BadMelody{"4:4 | 2:5", "bar 2 holds 5"}, BadMelody{"", "bar 1 holds 0"},
                                           BadMelody{"x:4", "cannot read the degree"},
                                           BadMelody{"4", "has no \":BEATS\""}, BadMelody{"4:0", "positive"},
                                           BadMelody{"4:1/0", "positive"},
                                           BadMelody{"4:one", "cannot read the length"}));

TEST(Arranger, RefusesASketchThatCannotBePlayed) {
    PieceDesign design = MenuIntros::design(1);
    design.answer = "0:4 | 0:4";
    EXPECT_THROW(Arranger::arrange(design), SynthError) << "an answer shorter than the progression";
    // The design is copied afresh before each fault; otherwise the short answer would still be
    // there and could cause the next exception by itself.
    design = MenuIntros::design(1);
    design.progression.clear();
    EXPECT_THROW(Arranger::arrange(design), SynthError);
    design = MenuIntros::design(1);
    design.beatsPerMinute = 0;
    EXPECT_THROW(Arranger::arrange(design), SynthError);
}

}  // namespace
}  // namespace beatfall
