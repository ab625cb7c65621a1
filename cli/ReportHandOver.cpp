/*
 * Starts a libexec helper in place of the running program: the helper's path is derived from the
 * running program's own path, and the same arguments follow it, so the helper's exit status and
 * output become the run's.
 */
#include "ReportHandOver.h"

#include "ReportCommand.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// <folder of the running program>/../libexec/: bin/ and libexec/ when installed, cli/
// and libexec/ in the build tree.
fs::path HelperPath(const char* helper) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return self.parent_path().parent_path() / "libexec" / helper;
}

} // namespace

int HandOverReport(const char* helper, const std::vector<std::string>& args, std::ostream& err) {
    const std::string path = HelperPath(helper).string();
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // Anything still buffered in err would be lost once execv replaces the process.
    err.flush();
    execv(path.c_str(), argv.data());
    err << ReportProgram << ": cannot start " << path << ": " << std::strerror(errno) << "\n";
    return rcsFailed;
}
