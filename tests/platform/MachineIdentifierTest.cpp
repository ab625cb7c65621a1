/*
 * Checks that MachineIdentifierFrom takes the first usable id file from its list. The same id
 * gives the same result whatever blanks surround it, and a different id gives a different result.
 * A missing or blank file passes on to the next one, and with no usable file the result is empty.
 */
#include "platform/MachineIdentifier.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

TEST(MachineIdentifier, StableForOneIdDifferentForAnotherFallingBackInOrder) {
    TTempDir dir;
    WriteFileBytes(dir / "one", "3d1219c7c4c5404aaa1f6d2a48adfda4\n");
    WriteFileBytes(dir / "same", "  3d1219c7c4c5404aaa1f6d2a48adfda4\r\n");
    WriteFileBytes(dir / "other", "3d1219c7c4c5404aaa1f6d2a48adfda5\n");
    WriteFileBytes(dir / "empty", "\n");
    const auto one = MachineIdentifierFrom({dir / "one"});
    ASSERT_TRUE(one);
    EXPECT_EQ(MachineIdentifierFrom({dir / "same"}), one);
    EXPECT_NE(MachineIdentifierFrom({dir / "other"}), one);
    // A missing or empty id file passes on to the next one.
    EXPECT_EQ(MachineIdentifierFrom({dir / "missing", dir / "empty", dir / "one"}), one);
    EXPECT_FALSE(MachineIdentifierFrom({dir / "missing", dir / "empty"}));
}
