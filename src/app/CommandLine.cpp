#include "app/CommandLine.h"

#include <charconv>
#include <string_view>

namespace beatfall {

namespace {

double parseNumber(std::string_view flag, std::string_view text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw CommandLineError(std::string(flag) + " needs a number, not \"" + std::string(text) + "\"");
    }
    return value;
}

int parseWhole(std::string_view flag, std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw CommandLineError(std::string(flag) + " needs a whole number, not \"" + std::string(text) + "\"");
    }
    return value;
}

}  // namespace

CommandLine CommandLine::parse(int argc, const char* const* argv) {
    CommandLine line;
    int index = 1;
    auto value = [&](std::string_view flag) -> std::string {
        if (index + 1 >= argc) throw CommandLineError(std::string(flag) + " needs a value");
        return argv[++index];
    };
    if (argc > 1 && std::string_view(argv[1]) == "autoplay") {
        line.command = "autoplay";
        line.headless = true;
        index = 2;
    }
    for (; index < argc; ++index) {
        std::string_view flag = argv[index];
        if (flag == "--data-dir") {
            line.dataDir = value(flag);
        } else if (flag == "--content") {
            line.contentUrl = value(flag);
        } else if (flag == "--set") {
            std::string pair = value(flag);
            auto equals = pair.find('=');
            if (equals == std::string::npos || equals == 0) throw CommandLineError("--set needs KEY=VALUE");
            line.settingOverrides.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
        } else if (flag == "--demo") {
            line.demo = true;
        } else if (flag == "--headless") {
            line.headless = true;
        } else if (flag == "--screenshot") {
            line.screenshotFile = value(flag);
        } else if (flag == "--at") {
            line.screenshotAt = parseNumber(flag, value(flag));
        } else if (flag == "--seconds") {
            line.runSeconds = parseNumber(flag, value(flag));
        } else if (flag == "--level") {
            line.level = value(flag);
        } else if (flag == "--audio") {
            line.audioFile = value(flag);
        } else if (flag == "--difficulty") {
            line.difficulty = parseWhole(flag, value(flag));
            if (line.difficulty < 1 || line.difficulty > 3) throw CommandLineError("--difficulty is 1, 2 or 3");
        } else if (flag == "--steps") {
            line.steps = parseWhole(flag, value(flag));
            if (line.steps < 0) throw CommandLineError("--steps cannot be negative");
        } else if (flag == "--player") {
            line.player = value(flag);
        } else if (flag == "--help" || flag == "-h") {
            throw CommandLineError(usage());
        } else {
            throw CommandLineError("unknown argument \"" + std::string(flag) + "\"\n" + usage());
        }
    }
    return line;
}

std::string CommandLine::usage() {
    return "usage: beatfall [--data-dir DIR] [--content URL] [--set KEY=VALUE] [--headless [--seconds S]] [--demo]\n"
           "                [--screenshot FILE [--at SECONDS]]\n"
           "       beatfall autoplay [--level tutorial|FILE.json|FILE.txt] [--audio FILE.mp3] [--difficulty 1|2|3]\n"
           "                [--steps N] [--player perfect|none|random:SEED] [--screenshot FILE [--at SECONDS]]";
}

}  // namespace beatfall
