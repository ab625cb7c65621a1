// The private-profile functions read files that other computers write: whatever a file
// holds, reading keeps the value and key-list limits, and a write either is refused
// before anything changes or reads back as written without disturbing its neighbours.
#include "FuzzInput.h"
#include "FuzzTargets.h"
#include "platform/PrivateProfile.h"
#include "platform/TextNoCase.h"

#include <string_view>

namespace {

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Names and values that a reader gets back exactly as they were written.
bool ReadsBackAsWritten(const std::string& section, const std::string& key,
                        const std::string& value) {
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return Trimmed(key) == key && Trimmed(section) == section && Trimmed(value) == value &&
           !quoted && value.size() <= ProfileValueLimit;
}

} // namespace

void FuzzPrivateProfile(const std::uint8_t* data, std::size_t size) {
    TFuzzInput in(data, size);
    const std::string section = in.Text(24);
    const std::string key = in.Text(24);
    const std::string value = in.Text(48);
    const std::string bytes = in.Rest();
    const std::filesystem::path file = FuzzScratch() / "FUZZ.INI";
    FuzzWriteFile(file, bytes);

    const std::string read = ReadProfileString(file, section, key);
    FuzzCheck(read.size() <= ProfileValueLimit, "a value longer than the limit was read");
    const std::vector<std::string> keys = ReadProfileKeys(file, section);
    size_t listBytes = 1;
    for (const std::string& name : keys)
        listBytes += name.size() + 1;
    FuzzCheck(listBytes <= ProfileKeyListLimit, "the key list is longer than its limit");
    FuzzCheck(ReadProfileSection(file, section).size() == keys.size(),
              "the section's lines and keys differ in number");
    std::vector<std::string> before;
    for (const std::string& name : keys)
        before.push_back(ReadProfileString(file, section, name));

    try {
        WriteProfileString(file, section, key, value);
    } catch (const std::invalid_argument&) {
        FuzzCheck(FuzzReadFile(file) == bytes, "a refused write changed the file");
        return;
    }
    if (!ReadsBackAsWritten(section, key, value))
        return;
    FuzzCheck(ReadProfileString(file, section, key) == value,
              "a written value does not read back as written");
    for (size_t i = 0; i < keys.size(); ++i)
        FuzzCheck(SameTextNoCase(keys[i], key) ||
                      ReadProfileString(file, section, keys[i]) == before[i],
                  "writing one key changed another");
}
