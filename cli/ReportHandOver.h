#pragma once
// The helper program that prints vitalstep-report's pages through Qt PrintSupport and
// CUPS. It lives in the libexec folder beside the programs' bin folder, installed as in
// the build tree.
#include <ostream>
#include <string>
#include <vector>

inline constexpr char PrintHelper[] = "vitalstep-report-print";

// Replaces this process by the helper, with the same arguments, so that its exit status,
// standard output and standard error are the run's. Returns only when the helper cannot
// be started, having said so on err; the status is then rcsFailed.
int HandOverReport(const char* helper, const std::vector<std::string>& args, std::ostream& err);
