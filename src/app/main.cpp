#include <cstdio>
#include <exception>

#include "app/CommandLine.h"
#include "app/DemoScreen.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlBackend.h"

namespace beatfall {
namespace {

EngineOptions engineOptions(const CommandLine& line) {
    EngineOptions options;
    options.paths.dataDir = line.dataDir ? std::filesystem::path(*line.dataDir) : Paths::defaultDataDir();
    options.paths.assetsDir = Paths::defaultAssetsDir();
    options.settings = Settings::load(options.paths.assetsDir / "settings.json");
    for (const auto& [key, value] : line.settingOverrides) options.settings.set(key, value);
    if (line.contentUrl) options.settings.set("contentBaseUrl", *line.contentUrl);
    return options;
}

int runHeadless(Engine& engine, const CommandLine& line) {
    HeadlessBackend backend(engine);
    double seconds = line.runSeconds.value_or(10.0);
    backend.runUntil([&] { return engine.platform().quitRequested(); }, seconds);
    std::printf("{\"framesSimulated\":%llu}\n", static_cast<unsigned long long>(backend.framesSimulated()));
    return 0;
}

int runWindow(Engine& engine, const CommandLine& line) {
    SdlBackendOptions options;
    if (line.screenshotFile) options.screenshotFile = std::filesystem::path(*line.screenshotFile);
    options.screenshotAt = line.screenshotAt;
    SdlBackend backend(engine, options);
    return backend.run();
}

int run(int argc, char** argv) {
    CommandLine line = CommandLine::parse(argc, argv);
    Engine engine(engineOptions(line));
    DemoScreen::registerWith(engine);
    engine.screens().load(DemoScreen::kName);
    return line.headless ? runHeadless(engine, line) : runWindow(engine, line);
}

}  // namespace
}  // namespace beatfall

int main(int argc, char** argv) {
    try {
        return beatfall::run(argc, argv);
    } catch (const beatfall::CommandLineError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "beatfall: %s\n", error.what());
        return 1;
    }
}
