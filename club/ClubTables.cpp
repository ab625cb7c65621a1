#include "ClubTables.h"

#include <stdexcept>

namespace ClubTables {

const char* const ServerTypesSql = "DO $$ BEGIN CREATE DOMAIN timestamp_days AS double precision; "
                                   "EXCEPTION WHEN duplicate_object THEN NULL; END $$";

const std::vector<TTableDefinition>& Definitions() {
    // Check-in times are day counts (REAL, or double precision on a server); the index
    // lets a date range be read without touching the table itself and keeps one member
    // from checking in twice in the same instant. leadno is the member's key. On a server
    // the names are created in lower case, "Timestamp" as it is written, so the tables
    // read the same from psql as from the tool.
    static const std::vector<TTableDefinition> definitions = {
        {"ckusage",
         {"leadid", "Timestamp"},
         {"CREATE TABLE ckusage (leadid INTEGER NOT NULL, \"Timestamp\" TIMESTAMP NOT NULL)",
          "CREATE UNIQUE INDEX ckusage_timestamp ON ckusage (\"Timestamp\", leadid)"},
         {"CREATE TABLE ckusage (leadid bigint NOT NULL, \"Timestamp\" timestamp_days NOT NULL)",
          "CREATE UNIQUE INDEX ckusage_timestamp ON ckusage (\"Timestamp\", leadid)"}},
        {"lead",
         {"leadno", "memberno", "firstname", "lastname", "blue", "fitnessenrolled"},
         {"CREATE TABLE lead (leadno INTEGER PRIMARY KEY, memberno VARCHAR(20), "
          "firstname VARCHAR(40), lastname VARCHAR(40), blue VARCHAR(20), "
          "fitnessenrolled BOOLEAN)"},
         {"CREATE TABLE lead (leadno bigint PRIMARY KEY, memberno varchar(20), "
          "firstname varchar(40), lastname varchar(40), blue varchar(20), "
          "fitnessenrolled boolean)"}},
        {"user",
         {"userno", "username"},
         {"CREATE TABLE \"user\" (userno INTEGER PRIMARY KEY, username VARCHAR(30) NOT NULL)"},
         {"CREATE TABLE \"user\" (userno bigint PRIMARY KEY, username varchar(30) NOT NULL)"}},
    };
    return definitions;
}

const TTableDefinition& Definition(const std::string& table) {
    for (const TTableDefinition& definition : Definitions())
        if (definition.Name == table)
            return definition;
    throw std::logic_error("no club table " + table);
}

std::vector<std::string> ReportQuerySql(TDateTime fromDate, TDateTime toDate) {
    return {
        "select lead.memberno,lead.blue,lead.firstname,lead.lastname,c.\"Timestamp\" from ckusage "
        "c",
        "join lead l on c.leadid = l.leadno",
        "and c.\"timestamp\" >= \"" + FormatDateTime("mm/dd/yyyy", fromDate) +
            "\" and c.\"timestamp\" <= \"" + FormatDateTime("mm/dd/yyyy", toDate) + "\"",
        "where l.fitnessenrolled = \"True\"",
        "order by l.memberno",
    };
}

std::vector<std::string> ExportQuerySql() {
    return {
        "select lead.memberno,lead.firstname,lead.lastname,lead.blue,c.\"Timestamp\" from ckusage "
        "c",
        "join lead l on c.leadid = l.leadno",
        "and c.\"timestamp\" >= :pstart and c.\"timestamp\" <= :pend",
        "where l.fitnessenrolled = \"True\"",
        "order by l.memberno",
    };
}

} // namespace ClubTables
