/*
 * Drives and inspects the cups-pdf print queue for the printing tests. Unavailable and
 * DefaultQueue ask CUPS about destinations, and JobTitled finds a job id by its title. WaitForFile
 * polls that job until it ends, then looks for its PDF in the directory that OutputDirectory works
 * out from the cups-pdf configuration. Details and PageText hand the file to poppler's
 * command-line readers through Run. Run and WaitForFile report problems with ADD_FAILURE and
 * return an empty value, so the calling test fails but keeps running.
 */
#include "PdfPrinter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <chrono>
#include <cups/cups.h>
#include <fstream>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace PdfPrinter {

namespace {

// Where cups-pdf puts a job of this user: its Out setting, ${HOME} being the owner's
// home directory as the password database has it (not $HOME).
fs::path OutputDirectory() {
    const passwd* user = getpwuid(getuid());
    const std::string home = user ? user->pw_dir : "";
    std::string out = "/var/spool/cups-pdf/${USER}"; // cups-pdf's own default
    std::ifstream conf("/etc/cups/cups-pdf.conf");
    // Every line that starts with exactly "Out " replaces the value, so the last such line wins;
    // when the file cannot be opened, the default stays.
    for (std::string line; std::getline(conf, line);)
        if (line.rfind("Out ", 0) == 0)
            out = line.substr(4);
    // Only the first occurrence of each name is replaced: "Out ${HOME}/PDF" with home /home/u
    // gives /home/u/PDF.
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"${HOME}", home},
                                      {"${USER}", user ? user->pw_name : ""}})
        if (const size_t at = out.find(name); at != std::string::npos)
            out.replace(at, name.size(), value);
    return out;
}

QString Run(const char* program, const QStringList& args) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        ADD_FAILURE() << program << " is not installed (poppler-utils)";
        return {};
    }
    QProcess process;
    process.start(path, args);
    // A timeout of 30 seconds or a nonzero exit fails the test, yet whatever the program wrote is
    // still returned.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        ADD_FAILURE() << program << " failed: " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

std::string Unavailable() {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, Queue, nullptr);
    if (!dest)
        return std::string("no print queue ") + Queue + " (" + cupsLastErrorString() +
               "); scripts/setup-printer starts cupsd and adds it, as root";
    // device points into dest's options, so the prefix test must be done before cupsFreeDests.
    const char* device = cupsGetOption("device-uri", dest->num_options, dest->options);
    const bool cupsPdf = device && std::string(device).rfind("cups-pdf:", 0) == 0;
    cupsFreeDests(1, dest);
    if (!cupsPdf)
        return std::string("the queue ") + Queue + " does not print with cups-pdf";
    return {};
}

std::string DefaultQueue() {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    const std::string name = dest ? dest->name : "";
    cupsFreeDests(1, dest);
    return name;
}

int JobTitled(const std::string& title) {
    cups_job_t* jobs = nullptr;
    // The 1 limits the list to this user's jobs, and CUPS_WHICHJOBS_ALL keeps finished ones; among
    // equal titles, the highest id counts as the newest.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, Queue, 1, CUPS_WHICHJOBS_ALL);
    int last = 0;
    for (int i = 0; i < count; ++i)
        if (jobs[i].title == title)
            last = std::max(last, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return last;
}

fs::path WaitForFile(int job) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    // Canceled, aborted and completed are the IPP states from CANCELED upward, so the loop stops
    // at whichever of them the job reaches, or after a minute; a job missing from the list stays
    // pending until the deadline.
    while (state < IPP_JSTATE_CANCELED && std::chrono::steady_clock::now() < deadline) {
        QThread::msleep(100);
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, Queue, 1, CUPS_WHICHJOBS_ALL);
        for (int i = 0; i < count; ++i)
            if (jobs[i].id == job)
                state = jobs[i].state;
        cupsFreeJobs(count, jobs);
    }
    if (state != IPP_JSTATE_COMPLETED) {
        ADD_FAILURE() << "job " << job << " did not complete; its state is " << state;
        return {};
    }
    // Named TITLE-job_ID.pdf (the queue's Label setting).
    const std::string ending = "-job_" + std::to_string(job) + ".pdf";
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(OutputDirectory(), error)) {
        const std::string name = entry.path().filename().string();
        // The size test requires a title before the ending, and the leading dash keeps job 12's
        // "-job_12.pdf" from matching "Report-job_112.pdf".
        if (name.size() > ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            return entry.path();
    }
    ADD_FAILURE() << "job " << job << " left no file *" << ending << " in " << OutputDirectory();
    return {};
}

QString Details(const fs::path& pdf) {
    return Run("pdfinfo", {QString::fromStdString(pdf.string())});
}

QString PageText(const fs::path& pdf, int page) {
    const QString number = QString::number(page);
    return Run("pdftotext",
               {"-layout", "-f", number, "-l", number, QString::fromStdString(pdf.string()), "-"});
}

} // namespace PdfPrinter
