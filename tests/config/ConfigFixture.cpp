#include "ConfigFixture.h"

#include "config/WorkstationRegistration.h"
#include "database/Session.h"
#include "platform/MachineIdentifier.h"

#include <cstdlib>

namespace fs = std::filesystem;

bool TPromptRecorder::PromptText(const std::string& caption, const std::string& label,
                                 int maxLength, std::string& value) {
    InitialValues.push_back(value);
    MaxLengths.push_back(maxLength);
    return TScriptedUserInterface::PromptText(caption, label, maxLength, value);
}

TConfigFixture::TConfigFixture(const std::string& configName,
                               const std::optional<std::string>& aliasPath)
    : FConfigName(configName), FEngineConfig("TARVELLO_ENGINE_CFG", (FDir / "engine.cfg").string()),
      FKey(MachineKey(MachineIdentifier())) {
    fs::create_directory(DataDir());
    if (!configName.empty())
        fs::create_directory(ConfigDir());
    Session().AddStandardAlias("diDerAvIvoz", aliasPath.value_or(DataDir().string()));
    SetUI(&UI);
}

TConfigFixture::~TConfigFixture() {
    SetUI(nullptr);
}

void TConfigFixture::ForgetAlias() const {
    setenv("TARVELLO_ENGINE_CFG", (FDir / "no-aliases.cfg").c_str(), 1);
}
