#pragma once
#include <memory>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

// Where an alias's tables live when they are on a PostgreSQL server: the DB INFO values
// SERVER NAME (a host, or the folder of a Unix socket), PORT, DATABASE NAME and USER
// NAME. An empty value leaves it to libpq's defaults (PGHOST, PGPORT, ...). There is no
// password: libpq finds one in ~/.pgpass, PGPASSFILE or a service file when the server
// asks for it.
struct TServerAddress {
    std::string Host;
    std::string Port;
    std::string Database;
    std::string User;
};

// How long connecting may take before it counts as a fault, so that a server that does
// not answer is reported within seconds rather than waited for.
inline constexpr int ServerConnectTimeoutSeconds = 10;

// The result of one statement; frees itself.
class TServerResult {
public:
    explicit TServerResult(pg_result* result = nullptr) : FResult(result) {}
    pg_result* Get() const { return FResult.get(); }
    int Rows() const;
    int Fields() const;
    // The value's text; empty for NULL.
    const char* Value(int row, int field) const;
    bool IsNull(int row, int field) const;

private:
    struct TFree {
        void operator()(pg_result* result) const;
    };
    std::unique_ptr<pg_result, TFree> FResult;
};

// One connection to the server, open for the life of the object. Every failure raises
// EDatabaseError naming the server, the database and the user.
class TServerConnection {
public:
    explicit TServerConnection(const TServerAddress& address);
    // A libpq connection string or URI, as a person types it for clubdb ("host=...
    // dbname=...", "postgresql://...").
    explicit TServerConnection(const std::string& connInfo);
    ~TServerConnection();
    TServerConnection(const TServerConnection&) = delete;
    TServerConnection& operator=(const TServerConnection&) = delete;

    pg_conn* Handle() const { return FConnection; }
    // "server "/run/pg:5432", database "club", user "desk"".
    std::string Describe() const;
    // The address the connection reached, for registering it with an alias.
    TServerAddress Address() const;

    // Runs a statement that returns no rows, or rows all at once.
    TServerResult Exec(const std::string& sql) const;
    // The same with text parameters $1, $2, ...
    TServerResult Exec(const std::string& sql, const std::vector<std::string>& values) const;

    // Sends rows to a COPY ... FROM STDIN started with Exec; Finish ends it.
    void CopyData(const std::string& data) const;
    void FinishCopy() const;

    // The EDatabaseError for a failure while doing something on this connection.
    [[noreturn]] void Fail(const std::string& doing, const pg_result* result) const;

private:
    void Connect(const std::vector<const char*>& keywords, const std::vector<const char*>& values);
    TServerResult Check(TServerResult result, const std::string& sql) const;

    pg_conn* FConnection = nullptr;
};
