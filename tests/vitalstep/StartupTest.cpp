/*
 * Checks that the Vitalstep startup plan adds the export filters to the save dialog's list when
 * its units are initialized, and takes them out again when they are finalized, leaving only the
 * native format.
 */
#include "vitalstep/Startup.h"

#include "reportengine/ReportSave.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(VitalstepStartup, TheExportFiltersAreListedFromStartToEnd) {
    // A guard directory of the test's own, so no running copy of the tool interferes.
    TTempDir runtime;
    // XDG_RUNTIME_DIR points at the new directory for this test and gets its old value back when
    // runtimeDir leaves scope.
    TScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.Path().string());
    const std::vector<std::string> nativeOnly = {"Vitalstep Report (*.VSR)"};
    ASSERT_EQ(SaveDialogFilters(), nativeOnly);
    {
        TApplicationShell shell(VitalstepStartupPlan());
        ASSERT_TRUE(shell.InitializeUnits("/opt/tarvello/vitalstep-startup-test"));
        EXPECT_EQ(SaveDialogFilters(),
                  (std::vector<std::string>{
                      "Vitalstep Report (*.VSR)", "Lotus 123 File (*.WK1)", "Quattro File (*.WQ1)",
                      "Excel File (*.XLS)", "Bitmap File (*.BMP)", "JPEG File (*.JPG)",
                      "RTF File (*.RTF)", "HTML File (*.HTM)", "CSS2 File (*.HTM)",
                      "Adobe PDF File (*.PDF)", "Excel Workbook (*.XLSX)"}));
        shell.FinalizeUnits();
        EXPECT_EQ(SaveDialogFilters(), nativeOnly);
    }
}

} // namespace
