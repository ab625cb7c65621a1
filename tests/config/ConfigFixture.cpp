/*
 * Supports the configuration tests. TPromptRecorder notes each prompt's initial value and maximum
 * length before the scripted answer is given. TConfigFixture makes the configuration directory,
 * can point the alias elsewhere and installs the recorder as the user interface until it is
 * destroyed.
 */
#include "ConfigFixture.h"

#include "config/WorkstationRegistration.h"
#include "platform/MachineIdentifier.h"

namespace fs = std::filesystem;

bool TPromptRecorder::PromptText(const std::string& caption, const std::string& label,
                                 int maxLength, std::string& value) {
    // Recorded before delegating, so the value kept is the one the caller passed in, not the
    // scripted answer.
    InitialValues.push_back(value);
    MaxLengths.push_back(maxLength);
    return TScriptedUserInterface::PromptText(caption, label, maxLength, value);
}

TConfigFixture::TConfigFixture(const std::string& configName,
                               const std::optional<std::string>& aliasPath)
    : FConfigName(configName), FKey(MachineKey(MachineIdentifier())) {
    // An empty name makes no directory, for tests that need the configuration directory to be
    // missing.
    if (!configName.empty())
        fs::create_directory(ConfigDir());
    if (aliasPath)
        FClub.SetAliasPath(*aliasPath);
    SetUI(&UI);
}

TConfigFixture::~TConfigFixture() {
    // Clears the global pointer, which would otherwise point at UI after this object is gone.
    SetUI(nullptr);
}
