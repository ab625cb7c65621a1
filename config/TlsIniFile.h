#pragma once
// The configuration store: the suite's settings, read once at start from the club's
// settings file DAD.INI (layer S) and the workstation's own file (layer W) in the
// configuration directory beside the data directory. Each key is answered by the first
// layer in its precedence that holds a non-empty value. The store never writes a
// setting; its one write is a new computer's line in the WorkStations section of
// DAD.INI.
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// No database alias diDerAvivoz.
struct EInvalidAlias : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// No configuration directory where the alias puts it.
struct EInvalidPath : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The configuration directory of the club, found through the alias's PATH: the sibling
// "Config" of the data directory (found whatever its letter case), ending in one path
// delimiter. Opens the database session when it is not active. Raises EInvalidAlias
// when the alias is missing and EInvalidPath when the directory is.
std::string FindConfigDir();

class TtlsIniFile {
public:
    // Finds the configuration directory, settles the workstation name (which may ask the
    // user, write one WorkStations line, or end the process) and loads both layers.
    TtlsIniFile();

    // The value of the key, from the first layer of its precedence that holds a
    // non-empty one; the section must be spelled exactly, the key in any case.
    std::string ReadString(const std::string& section, const std::string& key) const;

    const std::string& SystemFile() const { return FSystemFile; }
    const std::string& UserFile() const { return FUserFile; }
    const std::string& WorkstationFile() const { return FWorkstationFile; }
    const std::string& ConfigDir() const { return FConfigDir; }
    const std::string& FileName() const { return FFileName; }

private:
    // Lines "key=value" (layers) or "key=precedence".
    using TStringList = std::vector<std::string>;

    void LoadLayer(char letter);
    void SeedDefaults();
    const TStringList* LayerSection(const std::string& section, char letter) const;
    TStringList* LayerSection(const std::string& section, char letter);
    std::string KeyPrecedence(const std::string& section, const std::string& key) const;

    std::string FSystemFile;
    std::string FUserFile;
    std::string FWorkstationFile;
    std::string FConfigDir;
    std::array<TStringList, 8> FPrecedence;
    // The eight sections of layer S, then of U, then of W.
    std::array<TStringList, 24> FLayers;
    std::string FFileName;
};

// The one store of the run; null before it is created, after it is freed, and when its
// construction failed.
TtlsIniFile* IniFile();
// Constructs the store and keeps it; when construction fails no store is kept and the
// error goes on to the caller.
void CreateIniFile();
void FreeIniFile();
