/*
 * Keeps the process's single session. Aliases and their DB INFO values are read and written
 * through a freshly built engine configuration on every call, so changes to it or to its location
 * show at once. Queries register while open so that Close can close each of them. The private
 * directory, fixed while the session is open, is handed to SQLite as its temporary directory.
 */
#include "Session.h"

#include "database/DatabaseError.h"
#include "database/NoCase.h"
#include "database/Query.h"

#include <algorithm>
#include <filesystem>
#include <sqlite3.h>

namespace {

const std::string DatabasesNode = "\\DATABASES\\";

std::string AliasInfoNode(const std::string& alias) {
    // For alias "club" this gives "\DATABASES\club\DB INFO\"; value names are appended after a
    // ";", as in ";PATH".
    return DatabasesNode + alias + "\\DB INFO\\";
}

// The alias named by a node path under \DATABASES\, or empty.
std::string AliasOfNode(std::string node) {
    // Trace: "DATABASES\club\DB INFO\" gains its leading backslash and passes the case-blind
    // prefix test. That leaves "club\DB INFO\", which yields "club". "\DATABASES\" alone is no
    // longer than the prefix and yields empty.
    if (!node.empty() && node.front() != '\\')
        node.insert(node.begin(), '\\');
    if (node.size() <= DatabasesNode.size() ||
        !SameNoCase(std::string_view(node).substr(0, DatabasesNode.size()), DatabasesNode))
        return {};
    const std::string rest = node.substr(DatabasesNode.size());
    return rest.substr(0, rest.find('\\'));
}

void CheckAliasName(const std::string& alias) {
    // A backslash would split the name into nested nodes, and ";" would read as the start of a
    // value name.
    if (alias.empty() || alias.find_first_of("\\[];\r\n") != std::string::npos)
        throw EDatabaseError("Invalid database alias name \"" + alias + "\"");
}

} // namespace

TSession& Session() {
    // Created on the first call and shared by the whole process.
    static TSession session;
    return session;
}

void TSession::Open() {
    // Only the flag changes; nothing is connected or read here.
    FActive = true;
}

void TSession::Close() {
    // Closing a query unregisters it, so work on a copy.
    const std::vector<TQuery*> queries = FQueries;
    for (TQuery* query : queries)
        query->Close();
    FActive = false;
}

bool TSession::IsAlias(const std::string& alias) const {
    // Needed because AliasOfNode returns empty for every node outside \DATABASES\, which an empty
    // name would otherwise match.
    if (alias.empty())
        return false;
    const std::vector<std::string> nodes = Config().NodePaths();
    return std::any_of(nodes.begin(), nodes.end(), [&](const std::string& node) {
        return SameNoCase(AliasOfNode(node), alias);
    });
}

std::vector<std::string> TSession::GetAliasParams(const std::string& alias) const {
    if (!IsAlias(alias))
        throw EDatabaseError("Unknown database alias \"" + alias +
                             "\": it is not registered in the engine configuration \"" +
                             Config().FileName().string() +
                             "\". Register it (clubdb demo does) or add its PATH there.");
    return Config().NodeValues(AliasInfoNode(alias));
}

std::string TSession::AliasPath(const std::string& alias) const {
    for (const std::string& line : GetAliasParams(alias)) {
        // Only a line named exactly "PATH" with a non-empty value counts, and the first such line
        // wins; "PATH=" is passed over.
        const size_t equals = line.find('=');
        if (line.substr(0, equals) == "PATH" && equals + 1 < line.size())
            return line.substr(equals + 1);
    }
    throw EDatabaseError("The database alias \"" + alias +
                         "\" has no PATH in the engine configuration \"" +
                         Config().FileName().string() + "\"");
}

void TSession::AddStandardAlias(const std::string& alias, const std::string& path) const {
    CheckAliasName(alias);
    Config().AddValue(AliasInfoNode(alias) + ";PATH", path);
}

std::optional<TServerAddress> TSession::AliasServer(const std::string& alias) const {
    std::optional<TServerAddress> server;
    TServerAddress address;
    const std::pair<const char*, std::string*> names[] = {{"SERVER NAME", &address.Host},
                                                          {"PORT", &address.Port},
                                                          {"DATABASE NAME", &address.Database},
                                                          {"USER NAME", &address.User}};
    bool onServer = false;
    for (const std::string& line : GetAliasParams(alias)) {
        const size_t equals = line.find('=');
        const std::string name = line.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
        // TYPE is compared without regard to case, and a later TYPE line overrides an earlier one.
        // Value names must match exactly. A line without "=" gives an empty value, and parts not
        // present stay empty.
        if (name == "TYPE")
            onServer = SameNoCase(value, "POSTGRESQL");
        for (const auto& [known, field] : names)
            if (name == known)
                *field = value;
    }
    if (onServer)
        server = address;
    return server;
}

void TSession::AddServerAlias(const std::string& alias, const std::string& path,
                              const TServerAddress& server) const {
    CheckAliasName(alias);
    // One configuration object serves all six writes, and empty address parts are written too, as
    // empty values.
    const TEngineConfig config = Config();
    const std::string node = AliasInfoNode(alias);
    config.AddValue(node + ";PATH", path);
    config.AddValue(node + ";TYPE", "POSTGRESQL");
    config.AddValue(node + ";SERVER NAME", server.Host);
    config.AddValue(node + ";PORT", server.Port);
    config.AddValue(node + ";DATABASE NAME", server.Database);
    config.AddValue(node + ";USER NAME", server.User);
}

void TSession::SetPrivateDir(const std::string& directory) {
    if (FActive)
        throw EDatabaseError("The private directory of session \"" + FName +
                             "\" cannot be changed while the session is open");
    FPrivateDir = directory;
}

void TSession::Register(TQuery* query) {
    // A query registered twice is kept once; Unregister removes it wherever it appears.
    if (std::find(FQueries.begin(), FQueries.end(), query) == FQueries.end())
        FQueries.push_back(query);
}

void TSession::Unregister(TQuery* query) {
    FQueries.erase(std::remove(FQueries.begin(), FQueries.end(), query), FQueries.end());
}

void TSession::UsePrivateDirForTemporaryFiles() const {
    // SQLite keeps one temporary directory per process, which is what a session is here.
    // A private directory that does not exist leaves the system's temporary directory in
    // use rather than making every large query fail.
    std::error_code ec;
    // The error_code form of is_directory keeps a missing or unreadable path from throwing; such a
    // path simply counts as unusable.
    const bool usable = !FPrivateDir.empty() && std::filesystem::is_directory(FPrivateDir, ec);
    // This global must hold memory from SQLite's own allocator. So the old value is freed with
    // sqlite3_free and the new one copied with sqlite3_mprintf; null restores SQLite's default
    // choice.
    sqlite3_free(sqlite3_temp_directory);
    sqlite3_temp_directory = usable ? sqlite3_mprintf("%s", FPrivateDir.c_str()) : nullptr;
}
