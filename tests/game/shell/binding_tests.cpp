// Binding the engine library by name: a missing library, the recording engine
// (which lacks every procedure the game never calls) and a partial engine
// (which lacks procedures the game does call).
#include <gtest/gtest.h>

#include <string>

#include "core/engine/binding.h"
#include "death_test_support.h"
#include "game_fixture.h"
#include "recording.h"
#include "shell/startup.h"

// Two of the exports the game binds and never calls; the binding keeps them
// beside the procedures of korvex.h.
namespace eng {
extern void (*engine_handle)();
extern void (*col2d_PointInriangle)();
}  // namespace eng

namespace {

constexpr const char* MissingLibrary = "no-such-folder/korvex.dll";

// The fixture binds the recording engine again for every test, whatever the
// test before bound.
class BindingTest : public GameTest {
protected:
    NoDisplay noDisplay_;
};

void FakeCaption(const char*) {}

TEST_F(BindingTest, AMissingLibraryShowsTheErrorWhenAskedAndLooksNothingUp) {
    for (bool showError : {true, false}) {
        SCOPED_TRACE(showError ? "show error" : "silent");
        // A variable that a lookup would overwrite.
        eng::wnd_SetCaption = FakeCaption;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadEngine(MissingLibrary, showError));
        std::string errors = testing::internal::GetCapturedStderr();
        // With the box asked for, standard error has its text, then the reason naming the file.
        EXPECT_EQ(errors, showError ? "Error: Error while loading Korvex Engine\n" + std::string(MissingLibrary) +
                                          ": No such file or directory\n"
                                    : "");
        EXPECT_EQ(EngineLibrary, nullptr);
        EXPECT_EQ(eng::wnd_SetCaption, &FakeCaption);
    }
}

TEST_F(BindingTest, TheRecordingEngineBindsEveryProcedureTheGameCalls) {
    ASSERT_TRUE(LoadEngine(RECORDING_ENGINE_PATH, false));
    EXPECT_NE(EngineLibrary, nullptr);
    EXPECT_EQ(FirstMissingCalledProcedure(), nullptr);
    // The procedures it lacks are only ones the game never calls.
    EXPECT_EQ(eng::engine_handle, nullptr);
    EXPECT_EQ(eng::col2d_PointInriangle, nullptr);
    // The variables reach the library's own procedures.
    eng::wnd_SetCaption("bound");
    ASSERT_EQ(rec::Calls().size(), 1u);
    EXPECT_EQ(rec::Calls()[0].name, "wnd_SetCaption");
    EXPECT_EQ(rec::Calls()[0].text, "bound");
}

TEST_F(BindingTest, APartialEngineLoadsAndTheFirstMissingCalledProcedureIsNamed) {
    ASSERT_TRUE(LoadEngine(PARTIAL_ENGINE_PATH, false));
    // It has the engine_* and wnd_* procedures and nothing in between: mem_Get
    // comes first in the lookup order after the engine_* ones.
    ASSERT_NE(FirstMissingCalledProcedure(), nullptr);
    EXPECT_STREQ(FirstMissingCalledProcedure(), "mem_Get");
    EXPECT_NE(eng::engine_start, nullptr);
    EXPECT_NE(eng::wnd_ShowCursor, nullptr);
    EXPECT_EQ(eng::mem_Read, nullptr);
    EXPECT_EQ(eng::gui_Calc, nullptr);
    // An export the game never calls is bound under its exact export name.
    EXPECT_NE(eng::col2d_PointInriangle, nullptr);
    EXPECT_EQ(eng::engine_handle, nullptr);
}

TEST_F(BindingTest, AFailedLoadEndsStartUpBeforeAnyEngineCall) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(MissingLibrary), 1);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Error while loading Korvex Engine"), std::string::npos);
    // The variables still reach the recording engine that the fixture bound,
    // so any later step of start-up would have been recorded.
    EXPECT_TRUE(rec::Calls().empty()) << rec::Dump(rec::Calls());
}

using BindingDeathTest = ShellDeathTest;

TEST_F(BindingDeathTest, StartUpWithAPartialEngineStopsNamingTheMissingProcedure) {
    EXPECT_EXIT(RunGame(PARTIAL_ENGINE_PATH), testing::ExitedWithCode(1),
                "The engine library .*partial_engine.* lacks the procedure mem_Get");
}

}  // namespace
