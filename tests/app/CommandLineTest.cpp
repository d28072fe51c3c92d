/*
 * Runs argument lists through CommandLine::parse and checks both what is read and what is refused.
 * Accepted lines are flattened into a Reading, so that one table row can state the whole result,
 * defaults included; refused lines must throw a CommandLineError containing the expected words.
 * Separate tests cover the remaining flags and the save and import commands, which take words
 * without a flag in front. Much of the table is about position: global flags may stand on either
 * side of the command, autoplay's own flags just after it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace beatfall {
namespace {

// Puts a program name in front, since parse takes the argument count and array in the form main
// receives them. The list is taken by value, so the insertion leaves the table's row as it was for
// printing.
CommandLine parsed(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "beatfall");
    return CommandLine::parse(static_cast<int>(arguments.size()), arguments.data());
}

// What a line says, flattened so that a table can state it in one go.
struct Reading {
    std::string command;
    std::string dataDir;
    std::string settings;  // KEY=VALUE;...
    bool headless;
    std::string screenshot;
    double at;
    std::string level;
    int difficulty;
    std::string player;

    bool operator==(const Reading&) const = default;
};

// Test names show the line itself.
std::string joined(const std::vector<const char*>& arguments) {
    std::string line = "beatfall";
    for (const char* argument : arguments) line += std::string(" ") + argument;
    return line;
}

// An absent optional and an empty string both become "", so a Reading cannot tell them apart. That
// is enough for these rows, none of which passes an empty value.
Reading readingOf(const CommandLine& line) {
    std::string settings;
    for (const auto& [key, value] : line.settingOverrides) settings += key + "=" + value + ";";
    return {line.command,
            line.dataDir.value_or(""),
            settings,
            line.headless,
            line.screenshotFile.value_or(""),
            line.screenshotAt,
            line.level,
            line.difficulty,
            line.player};
}

// GoogleTest finds this function through the type's namespace and uses it in failure messages, so
// it has to stay in the same namespace as Reading.
void PrintTo(const Reading& r, std::ostream* out) {
    *out << "{command=" << r.command << " dataDir=" << r.dataDir << " settings=" << r.settings
         << " headless=" << r.headless << " screenshot=" << r.screenshot << " at=" << r.at << " level=" << r.level
         << " difficulty=" << r.difficulty << " player=" << r.player << "}";
}

struct GoodLine {
    std::vector<const char*> arguments;
    Reading reading;
};

void PrintTo(const GoodLine& line, std::ostream* out) { *out << joined(line.arguments); }

class CommandLineAccepts : public ::testing::TestWithParam<GoodLine> {};

TEST_P(CommandLineAccepts, ReadsEveryFlagWhereverTheGlobalOnesStand) {
    EXPECT_EQ(readingOf(parsed(GetParam().arguments)), GetParam().reading);
}

// The empty line gives the defaults: level tutorial, difficulty 1, player perfect and screenshot
// time 1.0. Autoplay rows expect headless to be true without the flag. A setting is split at its
// first equals sign, so "b=x=y" is key b with value x=y. The last two rows use "autoplay" as a
// folder name: after --data-dir it is a value, and it takes a second one to be the command.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineAccepts,
    ::testing::Values(GoodLine{{}, {"", "", "", false, "", 1.0, "tutorial", 1, "perfect"}},
                      GoodLine{{"--data-dir", "d", "--set", "a=1", "--set", "b=x=y", "--headless"},
                               {"", "d", "a=1;b=x=y;", true, "", 1.0, "tutorial", 1, "perfect"}},
                      // Global flags before the command.
                      GoodLine{{"--data-dir", "d", "autoplay", "--level", "song.txt"},
                               {"autoplay", "d", "", true, "", 1.0, "song.txt", 1, "perfect"}},
                      // ... after it, among the autoplay flags ...
                      GoodLine{{"autoplay", "--level", "song.txt", "--data-dir", "d", "--difficulty", "3"},
                               {"autoplay", "d", "", true, "", 1.0, "song.txt", 3, "perfect"}},
                      // ... and on both sides at once, repeatable flags adding up across the command.
                      GoodLine{{"--set", "a=1", "--screenshot", "s.png", "autoplay", "--player", "random:7", "--set",
                                "b=2", "--at", "2.5"},
                               {"autoplay", "", "a=1;b=2;", true, "s.png", 2.5, "tutorial", 1, "random:7"}},
                      // A flag's value is never taken for the command.
                      GoodLine{{"--data-dir", "autoplay"},
                               {"", "autoplay", "", false, "", 1.0, "tutorial", 1, "perfect"}},
                      GoodLine{{"--data-dir", "autoplay", "autoplay", "--player", "none"},
                               {"autoplay", "autoplay", "", true, "", 1.0, "tutorial", 1, "none"}}));

TEST(CommandLine, ReadsTheRestOfTheFlags) {
    // --content, --demo and --seconds are global and stand before the command here; --audio,
    // --steps and --on-fail belong to autoplay and follow it.
    const CommandLine line = parsed({"--content", "http://127.0.0.1:1/", "--demo", "--seconds", "4", "autoplay",
                                     "--audio", "song.mp3", "--steps", "2", "--on-fail", "video"});
    EXPECT_EQ(line.contentUrl, "http://127.0.0.1:1/");
    EXPECT_TRUE(line.demo);
    EXPECT_EQ(line.runSeconds, 4.0);
    EXPECT_EQ(line.audioFile, "song.mp3");
    EXPECT_EQ(line.steps, 2);
    EXPECT_EQ(line.onFail, FailureChoice::Video);
    EXPECT_EQ(parsed({"autoplay"}).onFail, FailureChoice::End) << "a failure ends the game unless told otherwise";
}

// The file is optional for export, and a global flag straight after the action must not be taken
// for it: "save export --data-dir d" has no file, and d is the data folder.
TEST(CommandLine, ReadsTheSaveCommandWithTheGlobalFlagsOnEitherSide) {
    struct Case {
        std::vector<const char*> arguments;
        const char* action;
        const char* file;  // "" for none
    };
    for (const Case& c : std::vector<Case>{
             {{"save", "export"}, "export", ""},
             {{"--data-dir", "d", "save", "export", "backup.json"}, "export", "backup.json"},
             {{"save", "export", "--data-dir", "d"}, "export", ""},
             {{"save", "import", "backup.json", "--data-dir", "d"}, "import", "backup.json"},
         }) {
        const CommandLine line = parsed(c.arguments);
        EXPECT_EQ(line.command, "save") << joined(c.arguments);
        EXPECT_EQ(line.saveAction, c.action) << joined(c.arguments);
        EXPECT_EQ(line.saveFile.value_or(""), c.file) << joined(c.arguments);
        // Unlike autoplay, the save command does not turn headless on by itself.
        EXPECT_FALSE(line.headless) << joined(c.arguments);
    }
    EXPECT_EQ(parsed({"--data-dir", "d", "save", "import", "f.json"}).dataDir, "d");
}

TEST(CommandLine, ReadsEveryFileToImportUpToTheNextFlag) {
    // A name with a space is one argument and stays one file. The list stops at --set, whose value
    // must land among the settings and not among the files.
    const CommandLine line = parsed({"--data-dir", "d", "import", "a.osz", "b c.sm", "--set", "k=v"});
    EXPECT_EQ(line.command, "import");
    EXPECT_EQ(line.importFiles, (std::vector<std::string>{"a.osz", "b c.sm"}));
    EXPECT_EQ(line.dataDir, "d");
    ASSERT_EQ(line.settingOverrides.size(), 1U);
}

// The complaint is a fragment looked for anywhere in the message, so a row can give just the part
// that names the problem.
struct BadLine {
    std::vector<const char*> arguments;
    std::string complaint;
};

void PrintTo(const BadLine& line, std::ostream* out) { *out << joined(line.arguments); }

class CommandLineRefuses : public ::testing::TestWithParam<BadLine> {};

TEST_P(CommandLineRefuses, NamingTheFault) {
    try {
        parsed(GetParam().arguments);
        // Reached when parse did not throw. FAIL records a fatal failure and returns from the
        // test, so the handler below deals with real refusals alone.
        FAIL() << "accepted";
    } catch (const CommandLineError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().complaint), std::string::npos) << error.what();
    }
}

// An autoplay flag in the wrong place gets its own message instead of "unknown argument", which is
// kept for words the parser does not know there, such as a second command. Numbers must be read to
// their end, so "2x" is refused as not whole, while "-1" is a whole number and is refused for its
// sign. For --set, "=1" lacks a key and "randomSeed" lacks the equals sign, and both get the same
// message. --help is in this table because the usage text also arrives as a CommandLineError.
INSTANTIATE_TEST_SUITE_P(
    Faults, CommandLineRefuses,
    ::testing::Values(
        // Autoplay's flags belong after it.
        BadLine{{"--level", "tutorial"}, "--level is an autoplay option: put it after \"autoplay\""},
        BadLine{{"--player", "none", "autoplay"}, "--player is an autoplay option"},
        BadLine{{"--data-dir", "d", "--difficulty", "2", "autoplay"}, "--difficulty is an autoplay option"},
        BadLine{{"--speed", "2"}, "unknown argument \"--speed\""},
        BadLine{{"autoplay", "--speed", "2"}, "unknown argument \"--speed\""},
        BadLine{{"play"}, "unknown argument \"play\""},
        BadLine{{"autoplay", "autoplay"}, "unknown argument \"autoplay\""},
        BadLine{{"autoplay", "--level"}, "--level needs a value"}, BadLine{{"--data-dir"}, "--data-dir needs a value"},
        BadLine{{"autoplay", "--data-dir"}, "--data-dir needs a value"},
        BadLine{{"--set", "=1"}, "--set needs KEY=VALUE"},
        BadLine{{"autoplay", "--set", "randomSeed"}, "--set needs KEY=VALUE"},
        BadLine{{"--at", "soon"}, "--at needs a number, not \"soon\""},
        BadLine{{"autoplay", "--difficulty", "4"}, "--difficulty is 1, 2 or 3"},
        BadLine{{"autoplay", "--steps", "2x"}, "--steps needs a whole number, not \"2x\""},
        BadLine{{"autoplay", "--steps", "-1"}, "--steps cannot be negative"},
        BadLine{{"autoplay", "--on-fail", "retry"}, "--on-fail is end, coins or video, not \"retry\""},
        BadLine{{"--on-fail", "end", "autoplay"}, "--on-fail is an autoplay option"},
        BadLine{{"--data-dir", "d", "--help"}, "usage: beatfall"},
        BadLine{{"import"}, "import needs the FILE... to import"},
        BadLine{{"import", "--data-dir", "d"}, "import needs the FILE... to import"},
        BadLine{{"import", "a.osz", "--level", "x.txt"}, "--level is an autoplay option"},
        BadLine{{"save"}, "save needs \"export [FILE]\" or \"import FILE\""},
        BadLine{{"save", "restore", "f.json"}, "save restore: use"},
        BadLine{{"save", "import"}, "save import needs the FILE"},
        BadLine{{"save", "import", "--data-dir", "d"}, "save import needs the FILE"},
        BadLine{{"save", "export", "a.json", "b.json"}, "unknown argument \"b.json\""},
        BadLine{{"save", "export", "--level", "tutorial"}, "--level is an autoplay option"},
        BadLine{{"autoplay", "save", "export"}, "unknown argument \"save\""}));

}  // namespace
}  // namespace beatfall
