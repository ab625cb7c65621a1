#pragma once
// A club for the configuration tests: an engine configuration of its own in which the
// alias points at a data directory, a configuration directory beside it, and scripted
// user interface services that also note how each prompt was opened.
#include "platform/ScriptedUserInterface.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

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

    const std::filesystem::path& Root() const { return FDir.Path(); }
    std::filesystem::path DataDir() const { return FDir / "Data"; }
    std::filesystem::path ConfigDir() const { return FDir / FConfigName; }
    std::filesystem::path DadIni() const { return ConfigDir() / "DAD.INI"; }
    // This computer's key in WorkStations.
    const std::string& Key() const { return FKey; }
    // Points the engine at a configuration without any alias.
    void ForgetAlias() const;

    TPromptRecorder UI;

private:
    TTempDir FDir;
    std::string FConfigName;
    TScopedEnv FEngineConfig;
    std::string FKey;
};
