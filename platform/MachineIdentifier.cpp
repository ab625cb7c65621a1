#include "MachineIdentifier.h"

#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// 32-bit FNV-1a: the machine id is already random, so any stable spreading hash keeps
// different computers apart.
std::uint32_t Fnv1a(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

std::string FirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

std::optional<std::uint32_t>
MachineIdentifierFrom(const std::vector<std::filesystem::path>& files) {
    for (const auto& file : files)
        if (const std::string id = FirstLine(file); !id.empty())
            return Fnv1a(id);
    return std::nullopt;
}

std::uint32_t MachineIdentifier() {
    if (const auto id = MachineIdentifierFrom({"/etc/machine-id", "/var/lib/dbus/machine-id"}))
        return *id;
    // Containers often come without a machine id; the host name still tells the club's
    // computers apart.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0] != '\0')
        return Fnv1a(std::string("host:") + host);
    throw EMachineIdentifier("This computer has neither a machine id (/etc/machine-id) nor a "
                             "host name; set one up with systemd-machine-id-setup.");
}
