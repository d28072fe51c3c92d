/*
 * Parses the arguments, runs the job and maps the outcome to an exit code: 0 for success or help,
 * 2 for a bad command line, 1 for a job that throws.
 */
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "synth/SynthCommandLine.h"
#include "synth/SynthJob.h"

int main(int argc, char** argv) {
    using namespace beatfall;
    // Views into argv, skipping the program's name; the characters stay valid for the whole of
    // main.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    SynthOptions options;
    try {
        options = SynthCommandLine::parse(arguments);
    } catch (const SynthUsageError& error) {
        std::cerr << "beatfall-synth: " << error.what() << "\n" << SynthCommandLine::usage();
        return 2;
    }
    if (options.help) {
        std::cout << SynthCommandLine::usage();
        return 0;
    }
    try {
        SynthJob::run(options);
    } catch (const std::exception& error) {
        std::cerr << "beatfall-synth: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
