#pragma once
// The helper programs that make vitalstep-report's pages: one draws them with Qt Gui for
// the page formats, the other prints them through Qt PrintSupport and CUPS. They live in
// the libexec folder beside the programs' bin folder, installed as in the build tree.
#include <ostream>
#include <string>
#include <vector>

inline constexpr char PagesHelper[] = "vitalstep-report-pages";
inline constexpr char PrintHelper[] = "vitalstep-report-print";

// Replaces this process by the helper, with the same arguments, so that its exit status,
// standard output and standard error are the run's. Returns only when the helper cannot
// be started, having said so on err; the status is then rcsFailed.
int HandOverReport(const char* helper, const std::vector<std::string>& args, std::ostream& err);
