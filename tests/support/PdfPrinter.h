#pragma once
// The real print system for the printing tests: the cups-pdf queue that scripts/setup-printer
// adds as the default printer with A4 paper, and the PDF file that cups-pdf writes for
// each of its jobs.
#include <QString>
#include <filesystem>
#include <string>

namespace PdfPrinter {

inline constexpr char Queue[] = "vitalstep-pdf";

// Why the queue cannot be printed on here (for the test's skip message), or empty.
std::string Unavailable();
// The default printer's name, empty when there is none.
std::string DefaultQueue();
// The id of the newest job of this user on the queue with that title, 0 when none.
int JobTitled(const std::string& title);
// Waits up to a minute for the job to end, then returns its PDF file; empty (and the
// test failed with the reason) when it did not end or left no file.
std::filesystem::path WaitForFile(int job);

// What poppler's readers say about a PDF file: its details, and one page's text laid out.
QString Details(const std::filesystem::path& pdf);
QString PageText(const std::filesystem::path& pdf, int page);

} // namespace PdfPrinter
