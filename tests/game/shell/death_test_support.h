// death_test_support.h: what the shell's tests of fatal stops share.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game_fixture.h"
#include "tests/platform/test_platform.h"

// Keeps the error box off the screen for the life of the object: the text
// still goes to standard error.
class NoDisplay {
public:
    NoDisplay() {
        for (int i = 0; i < 2; ++i) {
            if (const char* value = std::getenv(Names[i])) saved_[i] = value;
            testplatform::SetEnvironment(Names[i], nullptr);
        }
    }
    ~NoDisplay() {
        for (int i = 0; i < 2; ++i) {
            if (saved_[i]) testplatform::SetEnvironment(Names[i], saved_[i]->c_str());
        }
    }
    NoDisplay(const NoDisplay&) = delete;
    NoDisplay& operator=(const NoDisplay&) = delete;

private:
    static constexpr const char* Names[2] = {"DISPLAY", "WAYLAND_DISPLAY"};
    std::optional<std::string> saved_[2];
};

// Runs each death test in a fresh copy of the program: a stopping game leaves
// through std::exit, which in a forked copy would also run this process's
// clean-up of the shared run folder.
class ShellDeathTest : public GameTest {
protected:
    void SetUp() override {
        savedStyle_ = GTEST_FLAG_GET(death_test_style);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        GameTest::SetUp();
    }
    void TearDown() override { GTEST_FLAG_SET(death_test_style, savedStyle_); }

private:
    std::string savedStyle_;
    NoDisplay noDisplay_;
};
