#include "ClubDirs.h"

#include "database/EngineConfig.h"
#include "database/Session.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

TClubDirs::TClubDirs()
    : FEngine("TARVELLO_ENGINE_CFG", (FClub / "engine.cfg").string()),
      FRuntimeEnv("XDG_RUNTIME_DIR", FRuntime.Path().string()) {
    std::filesystem::create_directories(DataDir());
    Session().Close();
    Session().SetPrivateDir("");
    Session().AddStandardAlias("diDerAvIvoz", DataDir().string());
    SetCommandRunner(&FRunner);
    FComputer.Name = "FRONTDESK";
    SetComputerFacts(&FComputer);
}

TClubDirs::~TClubDirs() {
    SetComputerFacts(nullptr);
    SetCommandRunner(nullptr);
    Session().Close();
    Session().SetPrivateDir("");
}

void TClubDirs::MakeConfigDir() const {
    std::filesystem::create_directories(FClub / "Config");
}

void TClubDirs::MakeUserTable() const {
    WriteFileBytes(DataDir() / "user.db", "");
}

void TClubDirs::SetEngineValue(const std::string& address, const std::string& value) const {
    TEngineConfig().AddValue(address, value);
}

void WhenModal(const std::function<void(QWidget&)>& act) {
    auto* poll = new QTimer;
    auto* watchdog = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [=] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            poll->stop();
            watchdog->stop();
            act(*dialog);
            poll->deleteLater();
            watchdog->deleteLater();
        }
    });
    QObject::connect(watchdog, &QTimer::timeout, [=] {
        ADD_FAILURE() << "no modal dialog came up, or it was not dealt with";
        poll->stop();
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
        poll->deleteLater();
        watchdog->deleteLater();
    });
    poll->start(10);
    watchdog->start(5000);
}
