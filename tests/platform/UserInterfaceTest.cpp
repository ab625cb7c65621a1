/*
 * Checks that RunHandler turns an exception thrown by a handler into one error box, captioned with
 * the application title, and then runs later handlers, while ETerminated from TerminateNow passes
 * through without a box.
 */
#include "platform/ScriptedUserInterface.h"

#include <gtest/gtest.h>

TEST(RunHandler, ShowsAnErrorInTheErrorBoxAndGoesOn) {
    TScopedScriptedUI ui;
    bool ranAfter = false;
    RunHandler([] { throw std::runtime_error("The table is locked."); });
    RunHandler([&] { ranAfter = true; });
    EXPECT_TRUE(ranAfter);
    ASSERT_EQ(ui.Script.Boxes.size(), 1u);
    EXPECT_EQ(ui.Script.Boxes[0].Kind, TBoxKind::Error);
    EXPECT_EQ(ui.Script.Boxes[0].Caption, ApplicationTitle());
    EXPECT_EQ(ui.Script.Boxes[0].Text, "The table is locked.");
}

TEST(RunHandler, LetsAScriptedProcessEndThrough) {
    TScopedScriptedUI ui;
    EXPECT_THROW(RunHandler([] { UI().TerminateNow(0); }), ETerminated);
    EXPECT_TRUE(ui.Script.Boxes.empty());
}
