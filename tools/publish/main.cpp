/*
 * Runs the publisher from the command line: the arguments become options, the settings supply the
 * cipher key, and the report is printed. The exit code is 0 for success or help, 1 when loading
 * the settings or publishing throws, and 2 for wrong usage.
 */
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "engine/Paths.h"
#include "engine/Settings.h"
#include "publish/CataloguePublisher.h"
#include "publish/PublishCommandLine.h"
#include "publish/PublishSummary.h"

int main(int argc, char** argv) {
    using namespace beatfall;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    PublishOptions options;
    try {
        options = PublishCommandLine::parse(arguments);
    } catch (const PublishUsageError& error) {
        std::cerr << "beatfall-publish: " << error.what() << "\n" << PublishCommandLine::usage();
        return 2;
    }
    // Answered before the settings are loaded, so help works without a settings file.
    if (options.help) {
        std::cout << PublishCommandLine::usage();
        return 0;
    }
    try {
        const Settings settings = Settings::load(options.settings.value_or(Paths::defaultAssetsDir() / "settings.json"));
        const auto report = CataloguePublisher::publish(
            {options.songsDir, options.outDir, settings.text("levelCipherKey"), 0});
        // Warnings go to the error stream, which leaves only the table on standard output for
        // redirecting.
        for (const auto& warning : report.warnings) std::cerr << warning << "\n";
        std::cout << PublishSummary::table(report);
    } catch (const std::exception& error) {
        std::cerr << "beatfall-publish: " << options.songsDir.string() << " is not published:\n"
                  << error.what() << "\n";
        return 1;
    }
    return 0;
}
