/*
 * Finds the private PostgreSQL test server through the VITALSTEP_TEST_PG variables and manages
 * throw-away databases on it. A TTestDatabase creates a uniquely named database through the
 * administrative "postgres" database and drops it again in its destructor; Exec and QueryValue
 * open a new connection on each call.
 */
#include "TestServer.h"

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

std::string BackendName(TClubBackend backend) {
    return backend == TClubBackend::Server ? "Server" : "TableFiles";
}

std::optional<TServerAddress> TestServer() {
    const char* host = std::getenv("VITALSTEP_TEST_PGHOST");
    // An unset or empty host means no server. An unset port becomes empty, an unset or empty user
    // becomes "postgres", and the administrative database is "postgres".
    if (!host || !*host)
        return std::nullopt;
    const char* port = std::getenv("VITALSTEP_TEST_PGPORT");
    const char* user = std::getenv("VITALSTEP_TEST_PGUSER");
    return TServerAddress{host, port ? port : "", "postgres", user && *user ? user : "postgres"};
}

TTestDatabase::TTestDatabase() {
    static std::atomic<int> counter{0};
    const std::optional<TServerAddress> server = TestServer();
    if (!server)
        throw std::runtime_error(NoTestServer);
    FAddress = *server;
    // The process id plus a process-wide atomic counter keeps names apart: in process 4242 the
    // third database is vitalstep_test_4242_3.
    FAddress.Database =
        "vitalstep_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    const TServerConnection admin(*server);
    // Removes any database of the same name left behind before creating it afresh.
    admin.Exec("DROP DATABASE IF EXISTS " + FAddress.Database);
    // Copying from template0 with UTF8 makes the database's encoding independent of the server's
    // default template.
    admin.Exec("CREATE DATABASE " + FAddress.Database + " TEMPLATE template0 ENCODING 'UTF8'");
}

TTestDatabase::~TTestDatabase() {
    try {
        TServerAddress admin = FAddress;
        admin.Database = "postgres";
        // FORCE ends connections that are still open, which would otherwise block the drop; the
        // destructor swallows every exception.
        TServerConnection(admin).Exec("DROP DATABASE IF EXISTS " + FAddress.Database +
                                      " WITH (FORCE)");
    } catch (const std::exception&) {
        // A server stopped by the test itself takes its databases with it.
    }
}

std::string TTestDatabase::ConnInfo() const {
    return "host=" + FAddress.Host + " port=" + FAddress.Port + " dbname=" + FAddress.Database +
           " user=" + FAddress.User;
}

void TTestDatabase::Exec(const std::vector<std::string>& statements) const {
    const TServerConnection connection(FAddress);
    for (const std::string& statement : statements)
        connection.Exec(statement);
}

std::string TTestDatabase::QueryValue(const std::string& sql) const {
    const TServerResult result = TServerConnection(FAddress).Exec(sql);
    // An empty result and an empty first value both give "".
    return result.Rows() > 0 ? result.Value(0, 0) : "";
}
