#pragma once
// Every computer that runs the tool is known to the club by a workstation name, unique
// among the names in the WorkStations section of DAD.INI, where each computer has one
// line: its machine key, "=", its name. The name chooses the workstation's own settings
// file.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

// The longest workstation name, the length of the prompt's entry field.
constexpr int WorkstationNameLimit = 255;

// A name given on the command line that cannot be registered; the message says why.
struct EWorkstationName : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The machine identifier written as its four bytes from the least significant up, each
// as two upper-case hexadecimal digits: 0x12AB34CD gives "CD34AB12".
std::string MachineKey(std::uint32_t identifier);

// The name registered for the machine key, or empty text.
std::string RegisteredWorkstationName(const std::filesystem::path& systemFile,
                                      const std::string& machineKey);

// The workstation name of this computer. When it has none yet, the user is asked for one
// until a name is accepted, which is then written under the machine key; cancelling the
// prompt warns and ends the process without writing anything.
std::string RegisterWorkstation(const std::filesystem::path& systemFile,
                                const std::string& machineKey);

struct TWorkstationRegistration {
    std::string Name;
    bool AlreadyRegistered = false; // the computer had this name before; nothing written
};

// Registers the name given by an administrator by the same rules as the prompt; a
// computer that has a name keeps it. Raises EWorkstationName for an empty, too long or
// taken name.
TWorkstationRegistration RegisterWorkstationName(const std::filesystem::path& systemFile,
                                                 const std::string& machineKey,
                                                 const std::string& name);
