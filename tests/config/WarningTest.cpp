/*
 * Checks that ShowWarning puts up exactly one box of the warning kind, captioned "Warning", with
 * the given text unchanged.
 */
#include "config/Warning.h"
#include "platform/ScriptedUserInterface.h"

#include <gtest/gtest.h>

TEST(Warning, ShowsAWarningBoxCaptionedWarning) {
    TScopedScriptedUI ui;
    ShowWarning("Check the dates.");
    ASSERT_EQ(ui.Script.Boxes.size(), 1u);
    EXPECT_EQ(ui.Script.Boxes[0].Kind, TBoxKind::Warning);
    EXPECT_EQ(ui.Script.Boxes[0].Caption, "Warning");
    EXPECT_EQ(ui.Script.Boxes[0].Text, "Check the dates.");
}
