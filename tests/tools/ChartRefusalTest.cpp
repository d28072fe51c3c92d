/*
 * Writes small song folders to disk, loads them with SongFolder::load and checks what comes back:
 * the refusal messages in song.refusals and the published data in song.level. A table of broken
 * charts and metadata drives the first test, where a case passes only if its message names the
 * right file and line. The second test loads a folder that must give no refusals and checks the
 * resulting level; the third puts several faults in one folder. Each test writes its files before
 * the load, into a temporary folder of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PublishFixture.h"
#include "publish/SongFolder.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::PublishFixture;

// One row of the table: a file's content and the refusal it must cause. The members are plain
// pointers, which works because the rows are filled from string literals that live as long as the
// program.
struct Refusal {
    const char* what;
    const char* file;   // chart.txt, chart.json or song.json
    const char* text;   // its content
    const char* where;  // "chart.txt:3" or, for what points at no line, "chart.txt"
    // A fragment looked for anywhere in the message, so a row can leave out the rest of the
    // wording.
    const char* says;
};

// The song's MP3 lasts 10 s; song.json is {"id": 7, "title": "t", "category": "pop"} unless a case replaces it.
const std::vector<Refusal> refusals{
    {"unsorted beats", "chart.txt", "1.0\tB\n3.0\tB\n2.0\tB\n", "chart.txt:3", "beatList is not in ascending order"},
    {"a third beat at one moment", "chart.txt", "1.0\tB\n2.0\tBB\n2.0\tB\n", "chart.txt:3",
     "beatList repeats the moment 2000 ms (line 3) a third time"},
    {"a colour change written twice", "chart.txt", "1.0\tB\n2.0\tC\n2.0\tC\n", "chart.txt:3",
     "changeColorSlowList repeats the moment 2000 ms"},
    {"overlapping held notes", "chart.txt", "1.0\tB\n2.0\tA\n4.0\tA\n3.0\tA\n5.0\tA\n", "chart.txt:4",
     "longBeatList held note 2 starts at 3000 ms (line 4), before held note 1 ends at 4000 ms (line 3)"},
    {"a held note that ends before it starts", "chart.txt", "1.0\tB\n3.0\tAA\n2.0\tAA\n", "chart.txt:3",
     "doubleLongBeatList held note 1 ends at 2000 ms, line 3, not after its start"},
    {"a held note outlasting the song", "chart.txt", "1.0\tB\n8.0\tA\n11.0\tA\n", "chart.txt:3",
     "held note 1 ends at 11000 ms (line 3), after the song ends at 10000 ms"},
    {"a beat after the song", "chart.txt", "1.0\tB\n10.5\tB\n", "chart.txt:2",
     "beatList entry 1 at 10500 ms (line 2) comes after the song ends"},
    {"a held note without its end", "chart.txt", "1.0\tB\n2.0\tA\n", "chart.txt:2",
     "longBeatList: the held note starting at 2000 ms has no end line"},
    {"a time that is not a number", "chart.txt", "1.0\tB\n1,5\tB\n", "chart.txt:2",
     "the time of this line is not a number of seconds"},
    {"no beat", "chart.txt", "1.0\tA\n2.0\tA\n", "chart.txt", "beatList is empty"},
    // Lines the game's reader passes over or reads otherwise than written: each would lose or change a note.
    {"a space instead of the tab", "chart.txt", "1.0\tB\n2.0 B\n", "chart.txt:2", "separated by a space, not a tab"},
    {"an unknown tag", "chart.txt", "1.0\tB\n2.0\tX\n", "chart.txt:2", "unknown tag \"X\""},
    {"a tag in mixed case", "chart.txt", "1.0\tB\n2.0\tBb\n", "chart.txt:2", "mixes upper and lower case"},
    {"a third column", "chart.txt", "1.0\tB\n2.0\tB\tA\n", "chart.txt:2", "a third column \"A\" after the tag \"B\""},
    {"a comment after the tag", "chart.txt", "1.0\tB\n2.0\tB # chorus\n", "chart.txt:2", "text after the tag \"B\""},
    {"a time without a tag", "chart.txt", "1.0\tB\n2.0\n", "chart.txt:2", "a time without a tag"},
    {"a negative time", "chart.txt", "-0.5\tS\n1.0\tB\n", "chart.txt:1", "the time -0.5 is negative"},
    {"a negative time the game reads as 0", "chart.txt", "-0.0009\tB\n1.0\tB\n", "chart.txt:1", "is negative"},
    {"an infinite time", "chart.txt", "1.0\tB\ninf\tB\n", "chart.txt:2", "not a number of seconds: \"inf\""},
    {"a comment line", "chart.txt", "# intro\n1.0\tB\n", "chart.txt:1", "not a chart line"},
    {"a beat after the song, past the level's end as well", "chart.txt", "1.0\tB\n40.0\tB\n", "chart.txt:2",
     "comes after the song ends at 10000 ms"},
    {"a JSON chart out of order", "chart.json", "{\"beatList\": [1000,\n 3000,\n 2000],\n \"endTime\": 5000}", "chart.json:3",
     "beatList is not in ascending order"},
    {"an end far past the audio", "chart.json", "{\"beatList\": [1000],\n\"endTime\": 16000}", "chart.json:2",
     "endTime is 16000 ms, 6.0 s after the song ends at 10000 ms"},
    {"a beat after the level's end", "chart.json", "{\"beatList\": [1000, 5000],\n\"endTime\": 4000}", "chart.json:1",
     "beatList entry 1 at 5000 ms (line 1) comes at or after the level's end"},
    {"another song's chart", "chart.json", "{\"id\": 9,\n\"beatList\": [1000], \"endTime\": 4000}", "chart.json:1",
     "the chart's id 9 is not the song's id 7"},
    {"a misspelt lock", "song.json", "{\"id\": 7, \"title\": \"t\", \"category\": \"pop\",\n\"coinprice\": 50}",
     "song.json:2", "unknown key \"coinprice\""},
    {"the tutorial's id", "song.json", "{\"id\": 1, \"title\": \"t\", \"category\": \"pop\"}", "song.json:1",
     "\"id\" must be a whole number from 2"},
    {"no title", "song.json", "{\"id\": 7, \"category\": \"pop\"}", "song.json", "\"title\" is missing"},
    {"metadata that is not JSON", "song.json", "{\"id\": 7,\n\"title\": }", "song.json:2", "not valid JSON"},
};

// Runs each row in a folder that is otherwise valid, so that the row's own fault is what gets
// refused. The checks are EXPECTs, so a failing row does not stop the rows after it.
TEST(ChartRefusals, EachNamesItsFileAndLine) {
    // Made once and written into each folder, since no row changes the audio.
    const auto audio = PublishFixture::clicks(10);
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        // A new folder for each row keeps one row's chart.txt from lying beside the next row's
        // chart.json.
        const testing::TempDir dir;
        PublishFixture::write(dir / "music.mp3", audio);
        PublishFixture::write(dir / "song.json", R"({"id": 7, "title": "t", "category": "pop"})");
        // A row about song.json brings no chart, so it gets a minimal valid one; otherwise the
        // lack of a chart would be a second fault. The std::string makes this compare text, not
        // pointers.
        if (std::string(refusal.file) == "song.json") PublishFixture::write(dir / "chart.txt", "1.0\tB\n");
        // Has to come after the default song.json, which a metadata row overwrites here.
        PublishFixture::write(dir / refusal.file, refusal.text);

        const SongFolder song = SongFolder::load(dir.path());
        // For "chart.txt:3" this gives the folder's path, then "/chart.txt:3: ", the start
        // expected of the message.
        const std::string where = (dir.path() / refusal.where).string() + ": ";
        bool found = false;
        int atThatLine = 0;
        for (const auto& text : song.refusals) {
            // Place and wording must match in the same message; two messages with half each do not
            // count.
            found = found || (text.starts_with(where) && text.find(refusal.says) != std::string::npos);
            atThatLine += text.starts_with(where) ? 1 : 0;
        }
        std::string all;
        for (const auto& text : song.refusals) all += "\n  " + text;
        EXPECT_TRUE(found) << "expected " << where << "..." << refusal.says << "; got:" << all;
        // Guards against reporting one mistake twice. The beat at 40 s, for example, lies past
        // both the song's end and the level's end, yet must give one message for its line.
        // Messages for other places are not counted here.
        EXPECT_EQ(atThatLine, 1) << "one fault, one refusal; got:" << all;
    }
}

// The counterpart of the table: unusual but valid spellings must load without a refusal and keep
// their notes.
TEST(ChartRefusals, AChartThePlayTakesAsItIsPassesAndIsPublishedWithTheSongsIdentity) {
    const testing::TempDir dir;
    PublishFixture::write(dir / "music.mp3", PublishFixture::clicks(10));
    PublishFixture::write(dir / "song.json", R"({"id": 7, "title": "ماه", "category": "pop"})");
    // A double beat written either way, an empty piece between time and tag, lower case, blank lines.
    PublishFixture::write(dir / "chart.txt", "0.5\tS\n1.0\tBB\n1.5\tB\n1.5\tB\n2.0\tA\n3.0\tA\n3.0\t\tB\n\n"
                                             "4.0\taa\n5.0\tAA\n  \n7.9\tb\r\n");
    const SongFolder song = SongFolder::load(dir.path());
    // front() is evaluated only when the check fails, so it is not called on an empty list.
    EXPECT_TRUE(song.refusals.empty()) << song.refusals.front();
    EXPECT_EQ(song.level.id, 7);
    EXPECT_EQ(song.level.title, "ماه");
    EXPECT_EQ(song.level.endTime, 9900) << "2 s after the last beat, within the 10 s song and its 5 s of grace";
    // The name is built from the id in song.json, not from the folder's own music.mp3.
    EXPECT_EQ(song.level.musicUrl, "musics/7.mp3");
    // "BB" at 1.0 and two "B" lines at 1.5 both give a moment twice. The beat at 3000 survives its
    // empty middle column and shares its moment with a hold's end, and 7900 comes from a
    // lower-case tag before a carriage return.
    EXPECT_EQ(song.level.beatList, (std::vector<int32_t>{1000, 1000, 1500, 1500, 3000, 7900}));
}

// Three faults in one folder must all be reported by a single load, so loading may not stop at the
// first.
TEST(ChartRefusals, AFolderWithoutAudioOrChartOrWithAFakeCoverSaysSo) {
    const testing::TempDir dir;
    PublishFixture::write(dir / "song.json", R"({"id": 7, "title": "t", "category": "pop"})");
    PublishFixture::write(dir / "music.mp3", std::string("<html>captive portal</html>"));
    // The opening bytes of a PNG under a .jpg name: the content decides, not the extension.
    PublishFixture::write(dir / "cover.jpg", std::string("\x89PNG\r\n"));
    const SongFolder song = SongFolder::load(dir.path());
    // Joined into one text so that the checks do not depend on the order of the refusals.
    std::string all;
    for (const auto& text : song.refusals) all += text + "\n";
    EXPECT_NE(all.find("music.mp3: not MP3 audio the game can play"), std::string::npos) << all;
    EXPECT_NE(all.find("cover.jpg: not a JPEG image"), std::string::npos) << all;
    EXPECT_NE(all.find("has no chart"), std::string::npos) << all;
}

}  // namespace
}  // namespace beatfall
