#pragma once
// A club for the configuration tests: the test club, with its configuration directory
// under a name of the test's choice, and scripted user interface services that also note
// how each prompt was opened.
#include "platform/ScriptedUserInterface.h"
#include "tests/club/ClubFixture.h"

#include <filesystem>
#include <optional>
#include <string>

class TPromptRecorder : public TScriptedUserInterface {
public:
    std::vector<std::string> InitialValues;
    std::vector<int> MaxLengths;
    bool PromptText(const std::string& caption, const std::string& label, int maxLength,
                    std::string& value) override;
};

class TConfigFixture {
public:
    // The alias's PATH is the data directory unless given; the configuration directory
    // is made under the name given (none when empty).
    explicit TConfigFixture(const std::string& configName = "Config",
                            const std::optional<std::string>& aliasPath = std::nullopt);
    ~TConfigFixture();
    TConfigFixture(const TConfigFixture&) = delete;
    TConfigFixture& operator=(const TConfigFixture&) = delete;

    const std::filesystem::path& Root() const { return FClub.Root(); }
    std::filesystem::path DataDir() const { return FClub.DataDir(); }
    std::filesystem::path ConfigDir() const { return Root() / FConfigName; }
    std::filesystem::path DadIni() const { return ConfigDir() / "DAD.INI"; }
    // This computer's key in WorkStations.
    const std::string& Key() const { return FKey; }
    // Points the engine at a configuration without any alias.
    void ForgetAlias() const { FClub.ForgetAlias(); }

    TPromptRecorder UI;

private:
    TClubFixture FClub;
    std::string FConfigName;
    std::string FKey;
};
