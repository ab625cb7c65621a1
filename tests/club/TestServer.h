#pragma once
// The private PostgreSQL server the test command starts, and fresh databases on it for the
// tests that run a club on a server.
#include "database/ServerConnection.h"

#include <optional>
#include <string>
#include <vector>

enum class TClubBackend { TableFiles, Server };

// For the names of tests run on each backend.
std::string BackendName(TClubBackend backend);

// The private test server, when the test command started one.
std::optional<TServerAddress> TestServer();
inline constexpr const char* NoTestServer =
    "no PostgreSQL test server; run the tests through scripts/test, which starts one, or "
    "start one with scripts/pg-test-server and export the variables it prints";

// Data tests run on both backends skip the server's run where there is none.
#define SKIP_UNLESS_BACKEND_RUNS(backend)                                                          \
    if ((backend) == TClubBackend::Server && !TestServer())                                        \
    GTEST_SKIP() << NoTestServer

// A fresh database on the test server, dropped again at the end.
class TTestDatabase {
public:
    TTestDatabase();
    ~TTestDatabase();
    TTestDatabase(const TTestDatabase&) = delete;
    TTestDatabase& operator=(const TTestDatabase&) = delete;

    const TServerAddress& Address() const { return FAddress; }
    std::string ConnInfo() const;
    // Runs native PostgreSQL statements, one transaction each.
    void Exec(const std::vector<std::string>& statements) const;
    // The first value of a query's first row.
    std::string QueryValue(const std::string& sql) const;

private:
    TServerAddress FAddress;
};
