#pragma once
// Lets one copy of the tool run per user session. The first copy holds a lock file and
// listens on a local socket, both named after the guard name; a second copy finds the
// lock taken, sends "activate" to the first and ends before it shows anything.
#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;
class QWidget;

// The executable's file name, extension included, with the letters a to z upper-cased:
// copies under different names are different tools, names that differ only in letter
// case are one.
std::string GuardNameOf(const std::string& executablePath);

// Shows a minimized window in its normal state again; leaves any other window alone.
void RestoreWhenMinimized(QWidget& window);

class TOnlyOne : public QObject {
    Q_OBJECT
public:
    enum class TOutcome {
        First,          // this copy holds the guard
        AlreadyRunning, // another copy holds it and has been told to come back
        Unavailable     // the guard could not be taken at all
    };

    // directory: where the lock file and the socket live (the user's run-time directory).
    TOnlyOne(std::string guardName, std::filesystem::path directory);
    ~TOnlyOne() override;
    TOnlyOne(const TOnlyOne&) = delete;
    TOnlyOne& operator=(const TOnlyOne&) = delete;

    // Needs no application object: it runs before one exists.
    TOutcome Take();
    // Once the application object exists: calls onActivate for every "activate" a later
    // copy sends. Needs the guard taken.
    void Listen(std::function<void()> onActivate);
    // Stops listening and lets the guard go; also done on destruction.
    void Release();

    const std::string& GuardName() const { return FGuardName; }

private:
    std::filesystem::path LockPath() const;
    std::filesystem::path SocketPath() const;
    void AcceptConnection();

    std::string FGuardName;
    std::filesystem::path FDirectory;
    int FLockFile = -1;
    std::unique_ptr<QLocalServer> FServer;
    std::function<void()> FOnActivate;
};
