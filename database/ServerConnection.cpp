/*
 * Wraps libpq for the tables that live on a server. A TServerConnection opens one connection from
 * an address or a connection string and runs statements whose results come back as self-freeing
 * TServerResult objects; it also streams rows for COPY. Every status that is not a success goes
 * through Check or Fail. These turn libpq's message into a one-line EDatabaseError naming the
 * server, database and user as Describe shows them.
 */
#include "ServerConnection.h"

#include "database/DatabaseError.h"

#include <libpq-fe.h>

namespace {

const std::string Timeout = std::to_string(ServerConnectTimeoutSeconds);

// libpq's messages end in a line break and may run over several lines.
std::string Flattened(const char* message) {
    // A null message gives empty text. Trailing breaks and spaces are cut and inner breaks become
    // spaces, so "no route\nDETAIL: x\n" becomes "no route DETAIL: x".
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    return text;
}

std::string Shown(const char* value) {
    // Null and empty values both show as "(default)".
    return value && *value ? value : "(default)";
}

} // namespace

int TServerResult::Rows() const {
    return PQntuples(FResult.get());
}

int TServerResult::Fields() const {
    return PQnfields(FResult.get());
}

const char* TServerResult::Value(int row, int field) const {
    return PQgetvalue(FResult.get(), row, field);
}

bool TServerResult::IsNull(int row, int field) const {
    return PQgetisnull(FResult.get(), row, field) != 0;
}

void TServerResult::TFree::operator()(pg_result* result) const {
    PQclear(result);
}

TServerConnection::TServerConnection(const TServerAddress& address) {
    std::vector<const char*> keywords = {"connect_timeout", "application_name"};
    std::vector<const char*> values = {Timeout.c_str(), "vitalstep"};
    // Only the non-empty parts of the address become keywords, so an empty Host or Port is left to
    // libpq's environment and defaults. The pointers refer into the caller's address, which
    // outlives Connect.
    for (const auto& [keyword, value] :
         {std::pair{"host", &address.Host}, std::pair{"port", &address.Port},
          std::pair{"dbname", &address.Database}, std::pair{"user", &address.User}}) {
        if (!value->empty()) {
            keywords.push_back(keyword);
            values.push_back(value->c_str());
        }
    }
    Connect(keywords, values);
}

TServerConnection::TServerConnection(const std::string& connInfo) {
    // The connection string comes last, so a connect_timeout of its own wins.
    Connect({"connect_timeout", "application_name", "dbname"},
            {Timeout.c_str(), "clubdb", connInfo.c_str()});
}

void TServerConnection::Connect(const std::vector<const char*>& keywords,
                                const std::vector<const char*>& values) {
    // libpq reads both arrays up to a null entry, so the copies get that terminator. The third
    // argument lets a dbname value be a whole connection string or URI.
    std::vector<const char*> k = keywords, v = values;
    k.push_back(nullptr);
    v.push_back(nullptr);
    FConnection = PQconnectdbParams(k.data(), v.data(), 1);
    if (!FConnection)
        throw EDatabaseError("Cannot connect to the database server: out of memory");
    if (PQstatus(FConnection) != CONNECTION_OK) {
        // The message is built before PQfinish because Describe reads the live connection.
        // FConnection is then reset so nothing refers to the finished handle.
        const std::string message = "Cannot connect to the club's database " + Describe() + ": " +
                                    Flattened(PQerrorMessage(FConnection));
        PQfinish(FConnection);
        FConnection = nullptr;
        throw EDatabaseError(message);
    }
    // Text values in both directions are UTF-8, as every string of this program is.
    PQsetClientEncoding(FConnection, "UTF8");
    // The server's notices ("... does not exist, skipping") are meant for a person at
    // psql; what goes wrong here is raised as an error.
    PQsetNoticeProcessor(
        FConnection, [](void*, const char*) {}, nullptr);
}

TServerConnection::~TServerConnection() {
    PQfinish(FConnection);
}

std::string TServerConnection::Describe() const {
    const char* host = PQhost(FConnection);
    const std::string port = Shown(PQport(FConnection));
    return "server \"" + Shown(host) + ":" + port + "\", database \"" + Shown(PQdb(FConnection)) +
           "\", user \"" + Shown(PQuser(FConnection)) + "\"";
}

TServerAddress TServerConnection::Address() const {
    // Unlike Describe, an unset part comes back empty, which an alias then stores as "leave it to
    // libpq's defaults".
    auto text = [](const char* value) { return std::string(value ? value : ""); };
    return {text(PQhost(FConnection)), text(PQport(FConnection)), text(PQdb(FConnection)),
            text(PQuser(FConnection))};
}

TServerResult TServerConnection::Exec(const std::string& sql) const {
    return Check(TServerResult(PQexec(FConnection, sql.c_str())), sql);
}

TServerResult TServerConnection::Exec(const std::string& sql,
                                      const std::vector<std::string>& values) const {
    // The pointers refer into values for the length of the call. The null type, length and format
    // arrays send every parameter as text for the server to type, and the final 0 asks for text
    // results.
    std::vector<const char*> pointers;
    for (const std::string& value : values)
        pointers.push_back(value.c_str());
    return Check(
        TServerResult(PQexecParams(FConnection, sql.c_str(), static_cast<int>(pointers.size()),
                                   nullptr, pointers.data(), nullptr, nullptr, 0)),
        sql);
}

TServerResult TServerConnection::Check(TServerResult result, const std::string& sql) const {
    const ExecStatusType status = PQresultStatus(result.Get());
    // PGRES_COPY_IN counts as success so Exec can start a COPY ... FROM STDIN for CopyData. The
    // statement in the message is cut to 60 characters: a 100-character one shows its first 60 and
    // "...".
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_COPY_IN)
        Fail("running \"" + sql.substr(0, 60) + (sql.size() > 60 ? "..." : "") + "\"",
             result.Get());
    return result;
}

void TServerConnection::CopyData(const std::string& data) const {
    if (PQputCopyData(FConnection, data.data(), static_cast<int>(data.size())) != 1)
        Fail("sending rows", nullptr);
}

void TServerConnection::FinishCopy() const {
    if (PQputCopyEnd(FConnection, nullptr) != 1)
        Fail("sending rows", nullptr);
    // After the end of the data the server reports the COPY's outcome as a result. Every result
    // after it is read and freed so the connection is ready for the next command.
    TServerResult result(PQgetResult(FConnection));
    if (PQresultStatus(result.Get()) != PGRES_COMMAND_OK)
        Fail("storing the rows sent", result.Get());
    while (pg_result* rest = PQgetResult(FConnection))
        PQclear(rest);
}

void TServerConnection::Fail(const std::string& doing, const pg_result* result) const {
    // The result's own message is preferred; with no result, or none in it, the connection's last
    // message is used. A connection whose status has turned bad is reported as gone away rather
    // than failed.
    const char* message = result ? PQresultErrorMessage(result) : "";
    if (!message || !*message)
        message = PQerrorMessage(FConnection);
    const bool lost = PQstatus(FConnection) == CONNECTION_BAD;
    throw EDatabaseError((lost ? "The club's database " + Describe() + " went away while " + doing
                               : "The club's database " + Describe() + " failed while " + doing) +
                         ": " + Flattened(message));
}
