#include "OnlyOne.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char ActivateMessage[] = "activate";

// Tells the copy that holds the guard to come back. Plain socket calls: this runs
// before there is an application object. Nobody listening (the first copy is still
// starting) is no error: that copy is about to show itself anyway.
void SendActivate(const std::filesystem::path& socketPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socketPath.string();
    if (path.size() >= sizeof(address.sun_path))
        return;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
        const ssize_t written = write(fd, ActivateMessage, sizeof(ActivateMessage) - 1);
        (void)written;
    }
    close(fd);
}

} // namespace

std::string GuardNameOf(const std::string& executablePath) {
    std::string name = std::filesystem::path(executablePath).filename().string();
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

void RestoreWhenMinimized(QWidget& window) {
    if (!window.isMinimized())
        return;
    window.showNormal();
    window.raise();
    window.activateWindow();
}

TOnlyOne::TOnlyOne(std::string guardName, std::filesystem::path directory)
    : FGuardName(std::move(guardName)), FDirectory(std::move(directory)) {}

TOnlyOne::~TOnlyOne() {
    Release();
}

std::filesystem::path TOnlyOne::LockPath() const {
    return FDirectory / (FGuardName + ".lock");
}

std::filesystem::path TOnlyOne::SocketPath() const {
    return FDirectory / FGuardName;
}

TOnlyOne::TOutcome TOnlyOne::Take() {
    if (FGuardName.empty())
        return TOutcome::Unavailable;
    FLockFile = open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (FLockFile < 0)
        return TOutcome::Unavailable;
    // The lock goes with the process: a copy that crashes leaves no stale guard behind.
    if (flock(FLockFile, LOCK_EX | LOCK_NB) == 0)
        return TOutcome::First;
    const int error = errno;
    close(FLockFile);
    FLockFile = -1;
    if (error != EWOULDBLOCK)
        return TOutcome::Unavailable;
    SendActivate(SocketPath());
    return TOutcome::AlreadyRunning;
}

void TOnlyOne::Listen(std::function<void()> onActivate) {
    if (FLockFile < 0)
        return;
    FOnActivate = std::move(onActivate);
    FServer = std::make_unique<QLocalServer>();
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock means any socket file left there belongs to a copy that is gone.
    const QString socketPath = QString::fromStdString(SocketPath().string());
    QLocalServer::removeServer(socketPath);
    connect(FServer.get(), &QLocalServer::newConnection, this, &TOnlyOne::AcceptConnection);
    // A copy that cannot listen still runs; later copies just cannot bring it back.
    if (!FServer->listen(socketPath))
        FServer.reset();
}

void TOnlyOne::AcceptConnection() {
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() < static_cast<qint64>(sizeof(ActivateMessage) - 1))
                return;
            const QByteArray message = socket->read(sizeof(ActivateMessage) - 1);
            socket->disconnectFromServer();
            if (message == ActivateMessage && FOnActivate)
                FOnActivate();
        });
    }
}

void TOnlyOne::Release() {
    if (FServer) {
        FServer->close();
        FServer.reset();
    }
    if (FLockFile >= 0) {
        close(FLockFile);
        FLockFile = -1;
    }
}
