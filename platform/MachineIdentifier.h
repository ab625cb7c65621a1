#pragma once
// The machine identifier: a number that stays the same for one computer across runs and
// differs between computers, derived from the system's machine id.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

struct EMachineIdentifier : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The identifier of this computer, from /etc/machine-id, else the D-Bus machine id, else
// the host name; raises EMachineIdentifier when there is none of them.
std::uint32_t MachineIdentifier();
// The identifier derived from the first of the files that holds an id.
std::optional<std::uint32_t> MachineIdentifierFrom(const std::vector<std::filesystem::path>& files);
