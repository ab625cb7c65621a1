/*
 * Builds the settings store from layered INI files in the configuration directory reached through
 * the database alias: the system file, a workstation file named by registering this machine, and
 * catalogue defaults held in memory. Each layer keeps one list of "name=value" lines per section,
 * stored in one flat array; a key's lookup order is the letters of its catalogue precedence row.
 * One instance lives behind IniFile(), which returns null until CreateIniFile has run and after
 * FreeIniFile.
 */
#include "TlsIniFile.h"

#include "SettingsCatalogue.h"
#include "TextHelpers.h"
#include "WorkstationRegistration.h"
#include "database/Session.h"
#include "platform/MachineIdentifier.h"
#include "platform/PathLookup.h"
#include "platform/PrivateProfile.h"
#include "platform/TextNoCase.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

const char* const Alias = "diDerAvivoz";

// An unknown section gives SettingsSections.size() (8), which callers test for: "General" gives 0.
size_t SectionIndex(const std::string& section) {
    return static_cast<size_t>(
        std::find(SettingsSections.begin(), SettingsSections.end(), section) -
        SettingsSections.begin());
}

// Group 3 stands for no layer; LayerSection returns null for it.
size_t LayerGroup(char letter) {
    switch (letter) {
    case 'S':
        return 0;
    case 'U':
        return 1;
    case 'W':
        return 2;
    }
    return 3;
}

// A line without "=" is all name, and ValueOf gives it an empty value.
std::string NameOf(const std::string& line) {
    return line.substr(0, line.find('='));
}

std::string ValueOf(const std::string& line) {
    const size_t equals = line.find('=');
    return equals == std::string::npos ? std::string{} : line.substr(equals + 1);
}

// The first line of the list whose name is key, in any case.
template <class TList> auto FindKey(TList& list, const std::string& key) {
    return std::find_if(list.begin(), list.end(), [&key](const std::string& line) {
        return SameTextNoCase(NameOf(line), key);
    });
}

std::unique_ptr<TtlsIniFile>& Store() {
    static std::unique_ptr<TtlsIniFile> store;
    return store;
}

} // namespace

// The configuration directory is taken from the PATH line of the alias: "/club/Data" gives
// "/club/Config/", "/club/Data/" gives "/club/Data/Config/". The error_code keeps a filesystem
// failure from throwing, so a missing directory raises only EInvalidPath.
std::string FindConfigDir() {
    if (!Session().Active())
        Session().Open();
    if (!Session().IsAlias(Alias))
        throw EInvalidAlias("Tarvello Alias diDerAvivoz does not exist.");
    std::string path;
    for (const std::string& line : Session().GetAliasParams(Alias))
        if (SameTextNoCase(NameOf(line), "PATH")) {
            path = ValueOf(line);
            break;
        }
    // The directory part keeps its last path delimiter; the configuration directory is
    // a sibling of the data directory, or inside it when the path ends in a delimiter.
    const std::string directory = path.substr(0, path.rfind('/') + 1);
    const std::string configDir =
        FindPathNoCase(WithTrailingBackslash(directory + "Config")).string();
    std::error_code ec;
    if (!std::filesystem::is_directory(configDir, ec))
        throw EInvalidPath("Path to configuration files \"" + configDir + "\" does not exist.");
    return configDir;
}

// The system file's path must be set before the workstation is registered against it, and loading
// the system layer also seeds the defaults. Precedence rows are stored as "key=letters" lines so
// that FindKey and ValueOf serve them too; the catalogue parser has already refused unknown
// sections.
TtlsIniFile::TtlsIniFile() {
    FConfigDir = FindConfigDir();
    FSystemFile = FConfigDir + "DAD.INI";
    FFileName = FSystemFile;
    FWorkstationFile = RegisterWorkstation(FSystemFile, MachineKey(MachineIdentifier()));
    FWorkstationFile = FConfigDir + FWorkstationFile + ".INI";
    LoadLayer('S');
    LoadLayer('W');
    for (const TCatalogueRow& row : SettingsCatalogue().Precedence)
        FPrecedence[SectionIndex(row.Section)].push_back(row.Key + "=" + row.Text);
}

// Layers are asked in the key's precedence order and the first non-empty value wins; with "WS", an
// empty workstation value falls through to the system file. A key without a precedence row reads
// as empty.
std::string TtlsIniFile::ReadString(const std::string& section, const std::string& key) const {
    std::string result;
    for (const char letter : KeyPrecedence(section, key)) {
        if (!result.empty())
            break;
        if (const TStringList* list = LayerSection(section, letter)) {
            const auto line = FindKey(*list, key);
            if (line != list->end())
                result = ValueOf(*line);
        }
    }
    return result;
}

// Each section's list is replaced by what the file holds; the constructor loads only the S and W
// layers.
void TtlsIniFile::LoadLayer(char letter) {
    const std::string& file = letter == 'S' ? FSystemFile : FWorkstationFile;
    for (const std::string_view section : SettingsSections)
        *LayerSection(std::string(section), letter) =
            ReadProfileSection(file, std::string(section));
    if (letter == 'S')
        SeedDefaults();
}

// Defaults live in memory only; the file keeps what the club wrote.
void TtlsIniFile::SeedDefaults() {
    // A default fills a key only when it is absent or empty; a file line "Port=" with default "5"
    // becomes "Port=5", keeping the file's spelling of the name, and an empty default removes such
    // an empty line.
    for (const TCatalogueRow& row : SettingsCatalogue().Defaults) {
        TStringList& list = *LayerSection(row.Section, 'S');
        const auto line = FindKey(list, row.Key);
        if (line != list.end() && !ValueOf(*line).empty())
            continue;
        if (row.Text.empty()) {
            if (line != list.end())
                list.erase(line);
        } else if (line != list.end()) {
            *line = NameOf(*line) + "=" + row.Text;
        } else {
            list.push_back(row.Key + "=" + row.Text);
        }
    }
}

// The array holds groups of eight sections: the W layer (group 2) of "Shell" (index 3) is element
// 19.
const TtlsIniFile::TStringList* TtlsIniFile::LayerSection(const std::string& section,
                                                          char letter) const {
    const size_t index = SectionIndex(section);
    const size_t group = LayerGroup(letter);
    if (index >= SettingsSections.size() || group > 2)
        return nullptr;
    return &FLayers[group * SettingsSections.size() + index];
}

// Reuses the const lookup; the const_cast is sound because the object itself is not const.
TtlsIniFile::TStringList* TtlsIniFile::LayerSection(const std::string& section, char letter) {
    return const_cast<TStringList*>(std::as_const(*this).LayerSection(section, letter));
}

std::string TtlsIniFile::KeyPrecedence(const std::string& section, const std::string& key) const {
    const size_t index = SectionIndex(section);
    if (index >= FPrecedence.size())
        return {};
    const auto line = FindKey(FPrecedence[index], key);
    return line == FPrecedence[index].end() ? std::string{} : ValueOf(*line);
}

TtlsIniFile* IniFile() {
    return Store().get();
}

// The old store is destroyed before the new one is built, so a constructor that throws leaves
// IniFile() returning null.
void CreateIniFile() {
    Store().reset();
    Store() = std::make_unique<TtlsIniFile>();
}

void FreeIniFile() {
    Store().reset();
}
