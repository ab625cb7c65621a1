#pragma once
#include "database/EngineConfig.h"
#include "database/ServerConnection.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class TQuery;

// The one database session of the process, named "Default". Aliases are the nodes under
// "\DATABASES\" of the engine configuration; an alias's PATH is its data directory.
// Opening a query opens the session; closing the session closes every open query.
class TSession {
public:
    const std::string& SessionName() const { return FName; }

    void Open();
    void Close();
    bool Active() const { return FActive; }

    // Alias names compare without regard to case.
    bool IsAlias(const std::string& alias) const;
    // The alias's parameters as "NAME=value" lines (PATH among them); raises
    // EDatabaseError naming the alias when it is unknown.
    std::vector<std::string> GetAliasParams(const std::string& alias) const;
    // The alias's data directory; raises EDatabaseError when the alias is unknown or has
    // no PATH.
    std::string AliasPath(const std::string& alias) const;
    // Registers the alias with its data directory, or points an existing one there.
    void AddStandardAlias(const std::string& alias, const std::string& path) const;

    // Where the alias's tables live when its DB INFO says TYPE=POSTGRESQL (in any letter
    // case); nothing when they are the table files in its PATH. Raises EDatabaseError
    // when the alias is unknown.
    std::optional<TServerAddress> AliasServer(const std::string& alias) const;
    // Registers the alias as one whose tables live on the server; PATH still names the
    // club's shared data folder, beside which its settings are.
    void AddServerAlias(const std::string& alias, const std::string& path,
                        const TServerAddress& server) const;

    // Where the engine puts its temporary files (sort spills of large queries) while this
    // session runs; empty means the system's temporary directory. Set only while closed.
    const std::string& PrivateDir() const { return FPrivateDir; }
    void SetPrivateDir(const std::string& directory);

    // How long a query waits for a table that another program holds locked before it
    // gives up with an error naming the table.
    std::chrono::milliseconds LockWait() const { return FLockWait; }
    void SetLockWait(std::chrono::milliseconds wait) { FLockWait = wait; }

    // The engine configuration as it is found now (its location may be redirected by the
    // environment at any time, which tests do).
    TEngineConfig Config() const { return TEngineConfig(); }

private:
    friend class TQuery;
    void Register(TQuery* query);
    void Unregister(TQuery* query);
    // Points the engine's temporary files at the private directory, when it exists.
    void UsePrivateDirForTemporaryFiles() const;

    std::string FName = "Default";
    bool FActive = false;
    std::string FPrivateDir;
    std::chrono::milliseconds FLockWait{5000};
    std::vector<TQuery*> FQueries;
};

TSession& Session();
