#pragma once
// What every report run holds while it reads the club: the configuration store and the
// session, set up as the windowed tool sets them up, on a computer with a registered
// workstation name.
#include "club/ClubSession.h"

class TConfigurationStore {
public:
    TConfigurationStore();
    ~TConfigurationStore();
    TConfigurationStore(const TConfigurationStore&) = delete;
    TConfigurationStore& operator=(const TConfigurationStore&) = delete;
};

// A private directory for the engine's temporary files, removed at the end, and the
// engine settings kept at their values. The lock-out monitor and the path recovery dialog
// are for a person at the screen; they belong to the desktop program's data module, not
// to this command. A failure is told, as there, and the run goes on as far as it can.
class TRunSession {
public:
    TRunSession();
    ~TRunSession();
    TRunSession(const TRunSession&) = delete;
    TRunSession& operator=(const TRunSession&) = delete;

private:
    TClubSession FSession;
};

// Throws std::runtime_error, saying how to register one, on a computer without a
// workstation name: the dialog's store would ask for one, and a command that may run
// unattended must not wait for an answer that never comes.
class TReportRun {
private:
    // Checked before the store is opened.
    struct TRegisteredWorkstation {
        TRegisteredWorkstation();
    } FWorkstation;
    TConfigurationStore FStore;
    TRunSession FSession;
};
