#include <gtest/gtest.h>

#include <filesystem>

#include "game/GameContext.h"
#include "services/AndroidCaller.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

// The native module serves the installed context's device: its private folder lies in that context's data folder,
// and leaving the context gives the folder of the one before back, down to one installed without a context.
TEST(GameContextTest, TheNativeModuleServesTheInstalledContextsDataFolder) {
    const testing::TempDir outside;
    const testing::TempDir first;
    const testing::TempDir second;
    const AndroidCaller::ScopedContext tool({.dataDir = outside.path()});
    GameContext program;
    program.nativeModule.dataDir = first.path();
    {
        const GameContext::Scope programScope(program);
        EXPECT_EQ(AndroidCaller::getInternalPath(), (first / AndroidCaller::kInternalFolderName).string());
        {
            GameContext test;
            test.nativeModule.dataDir = second.path();
            const GameContext::Scope testScope(test);
            EXPECT_EQ(AndroidCaller::getInternalPath(), (second / AndroidCaller::kInternalFolderName).string());
        }
        EXPECT_EQ(AndroidCaller::getInternalPath(), (first / AndroidCaller::kInternalFolderName).string());
    }
    EXPECT_EQ(AndroidCaller::getInternalPath(), (outside / AndroidCaller::kInternalFolderName).string());
}

}  // namespace
}  // namespace beatfall
