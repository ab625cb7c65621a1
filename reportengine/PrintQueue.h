#pragma once
// The CUPS queues that printing without a window sends its jobs to.
#include <string>

class QPageSize;

// The queue's name: the one named, or the default printer's when name is empty. An
// unknown name, a computer without printers or without a default printer, and a print
// system that does not answer raise EReportError with a message saying which.
std::string FindPrintQueue(const std::string& name);

// Hands a finished PDF document to the queue as one job titled title, printed on the
// given paper, one copy, one-sided, every page. The paper is named in the job, since a
// queue would otherwise fit the pages onto its own default paper. Returns the job's
// id; a refused job raises EReportError with the print system's reason.
int SubmitPrintJob(const std::string& queue, const std::string& pdfFile, const std::string& title,
                   const QPageSize& paper);
