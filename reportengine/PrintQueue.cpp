#include "PrintQueue.h"

#include "reportengine/ReportError.h"

#include <QPageSize>
#include <cups/cups.h>

namespace {

// The destinations as the print system lists them; owns the list.
class TDestinations {
public:
    TDestinations() : FCount(cupsGetDests2(CUPS_HTTP_DEFAULT, &FDests)) {}
    ~TDestinations() { cupsFreeDests(FCount, FDests); }
    TDestinations(const TDestinations&) = delete;
    TDestinations& operator=(const TDestinations&) = delete;

    int Count() const { return FCount; }
    std::string Names() const {
        std::string names;
        for (int i = 0; i < FCount; ++i)
            names += (i == 0 ? "" : ", ") + std::string(FDests[i].name);
        return names;
    }

private:
    cups_dest_t* FDests = nullptr;
    int FCount = 0;
};

// Why no queue was found, in the words a person setting up a scheduled job can act on.
std::string NoQueueMessage(const std::string& name) {
    const TDestinations destinations;
    // The list is asked of the scheduler itself, so its failure tells that the scheduler
    // is not there, where a look-up by name only says "not found".
    if (destinations.Count() == 0 && cupsLastError() >= IPP_STATUS_ERROR_INTERNAL)
        return std::string("The print system does not answer (") + cupsLastErrorString() +
               "); is the CUPS scheduler running?";
    if (destinations.Count() == 0)
        return name.empty() ? "No printer is set up on this computer."
                            : "There is no printer named \"" + name +
                                  "\"; no printer is set up on this computer.";
    if (name.empty())
        return "No default printer is set; name a printer after --print, one of " +
               destinations.Names() + ".";
    return "There is no printer named \"" + name + "\"; the printers are " + destinations.Names() +
           ".";
}

} // namespace

std::string FindPrintQueue(const std::string& name) {
    cups_dest_t* dest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.empty() ? nullptr : name.c_str(), nullptr);
    if (!dest)
        throw EReportError(NoQueueMessage(name));
    const std::string queue = dest->name;
    cupsFreeDests(1, dest);
    return queue;
}

int SubmitPrintJob(const std::string& queue, const std::string& pdfFile, const std::string& title,
                   const QPageSize& paper) {
    cups_option_t* options = nullptr;
    int count = 0;
    count = cupsAddOption("media", paper.key().toStdString().c_str(), count, &options);
    count = cupsAddOption("copies", "1", count, &options);
    count = cupsAddOption("sides", "one-sided", count, &options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), pdfFile.c_str(), title.c_str(),
                                   count, options);
    cupsFreeOptions(count, options);
    if (job == 0)
        throw EReportError("The printer " + queue +
                           " did not take the job: " + cupsLastErrorString());
    return job;
}
