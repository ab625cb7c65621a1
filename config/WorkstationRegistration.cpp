/*
 * Finds or records this computer's workstation name in the WorkStations section of the system
 * file, under the hexadecimal machine key. Both registration paths return a name already on file
 * untouched. Otherwise they clean the candidate with SafeFileName and refuse it when another line
 * holds the same name, ignoring ASCII letter case. Only then do they write it under the key. The
 * prompt path loops until a name is written or the user cancels, which ends the process; the
 * command-line path raises EWorkstationName instead.
 */
#include "WorkstationRegistration.h"

#include "TextHelpers.h"
#include "Warning.h"
#include "platform/PrivateProfile.h"
#include "platform/UserInterface.h"

#include <algorithm>
#include <vector>

namespace {

const char* const WorkStations = "WorkStations";
const char* const NameInUse = "This workstation name is already in use.";
const char* const CannotRunWithout =
    "This application cannot run without a unique work station name.";

// Only a to z are folded, so names differing in the case of other letters count as different.
char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiUpper(x) == AsciiUpper(y);
           });
}

// Whether another computer's line in the list holds the name.
bool IsTaken(const std::vector<std::string>& registered, const std::string& name) {
    // An empty name is no name: it cannot clash with a line whose name part is empty.
    if (RightTrim(name).empty())
        return false;
    // Each line is a copy, so whatever SplitFirst does to it leaves the list unchanged; the
    // comparison uses what remains in line after the call, not key.
    for (std::string line : registered) {
        std::string key;
        SplitFirst(line, "=", key);
        if (SameName(line, name))
            return true;
    }
    return false;
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte "é" counts as
// one character.
size_t CharacterCount(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

} // namespace

std::string MachineKey(std::uint32_t identifier) {
    static const char Digits[] = "0123456789ABCDEF";
    std::string key;
    // Shifting after each byte puts the least significant byte first; the key is always eight
    // characters.
    for (int byte = 0; byte < 4; ++byte, identifier >>= 8) {
        key += Digits[(identifier >> 4) & 0xF];
        key += Digits[identifier & 0xF];
    }
    return key;
}

std::string RegisteredWorkstationName(const std::filesystem::path& systemFile,
                                      const std::string& machineKey) {
    return ReadProfileString(systemFile, WorkStations, machineKey);
}

std::string RegisterWorkstation(const std::filesystem::path& systemFile,
                                const std::string& machineKey) {
    std::string name = RegisteredWorkstationName(systemFile, machineKey);
    if (!name.empty())
        return name;
    // Read once: a name that another computer registers while the prompt is open is
    // not seen.
    const std::vector<std::string> registered = ReadProfileSection(systemFile, WorkStations);
    // name is empty on entry, so the user is always asked at least once; a name that is blank
    // after right-trimming asks again.
    while (RightTrim(name).empty()) {
        // After a clash name was cleared, so the prompt opens empty again.
        std::string entered = name;
        if (!UI().PromptText("WorkStation Name", "Enter a name for your workstation",
                             WorkstationNameLimit, entered)) {
            ShowWarning(CannotRunWithout);
            // Cancelling ends the process with exit code 1 before anything is written.
            UI().TerminateNow(1);
        }
        name = SafeFileName(entered);
        // Clearing the name keeps the loop going and skips the write below.
        if (IsTaken(registered, name)) {
            name.clear();
            ShowWarning(NameInUse);
        }
        // A name that SafeFileName leaves blank is not written, and the loop asks again.
        if (!RightTrim(name).empty())
            WriteProfileString(systemFile, WorkStations, machineKey, name);
    }
    return name;
}

TWorkstationRegistration RegisterWorkstationName(const std::filesystem::path& systemFile,
                                                 const std::string& machineKey,
                                                 const std::string& name) {
    // A computer already on file keeps its name; the given name is not even checked.
    if (std::string existing = RegisteredWorkstationName(systemFile, machineKey); !existing.empty())
        return {existing, true};
    const std::string safe = SafeFileName(name);
    if (safe.empty())
        throw EWorkstationName("A workstation name cannot be empty.");
    // The limit counts characters, not bytes, so 255 two-byte characters pass.
    if (CharacterCount(safe) > static_cast<size_t>(WorkstationNameLimit))
        throw EWorkstationName("A workstation name has at most " +
                               std::to_string(WorkstationNameLimit) + " characters.");
    // The section is read at the moment of writing, so names added since start are seen.
    if (IsTaken(ReadProfileSection(systemFile, WorkStations), safe))
        throw EWorkstationName(NameInUse);
    WriteProfileString(systemFile, WorkStations, machineKey, safe);
    return {safe, false};
}
