#include "UsageExport.h"

#include "club/ClubTables.h"
#include "database/Query.h"
#include "platform/ByteWriter.h"
#include "platform/Cp1252.h"
#include "platform/ReplacingFile.h"

namespace {

// A double quote inside a field is doubled: left alone it would end the field early and
// shift every later field of the record for any reader.
void AppendField(std::string& line, const std::string& text) {
    for (const char c : text) {
        if (c == '"')
            line += '"';
        line += c;
    }
}

// Closes the query however the export ends, so its table files are not held open.
class TQueryCloser {
public:
    explicit TQueryCloser(TQuery& query) : FQuery(query) {}
    ~TQueryCloser() { FQuery.Close(); }
    TQueryCloser(const TQueryCloser&) = delete;
    TQueryCloser& operator=(const TQueryCloser&) = delete;

private:
    TQuery& FQuery;
};

} // namespace

void PrepareUsageExportQuery(TQuery& qryExport) {
    qryExport.Close();
    qryExport.SetDatabaseName(ClubTables::AliasName);
    qryExport.SQL() = ClubTables::ExportQuerySql();
}

long long WriteUsageExport(TQuery& qryExport, TDateTime fromDate, TDateTime toDate,
                           const std::string& fileName) {
    qryExport.Close();
    qryExport.ParamByName("pStart").SetAsDateTime(fromDate);
    qryExport.ParamByName("pEnd").SetAsDateTime(toDate);
    // The query runs first: when it fails, no file has been touched.
    qryExport.Open();
    const TQueryCloser closer(qryExport);
    TReplacingFile file(fileName);
    const TField texts[] = {qryExport.FieldByName("memberno"), qryExport.FieldByName("blue"),
                            qryExport.FieldByName("firstname"), qryExport.FieldByName("lastname")};
    const TField timestamp = qryExport.FieldByName("Timestamp");
    // The programme's importer reads mm/dd/yyyy and hh:mm:ss, so the separators are
    // written as they stand (quoted), not as the regional settings would show them.
    const TDateTimeFormat visitDate("mm\"/\"dd\"/\"yyyy");
    const TDateTimeFormat visitTime("hh\":\"nn\":\"ss");
    // Both reused from line to line, so a line costs no allocation.
    std::string line;
    TByteWriter encoded;
    long long lines = 0;
    for (; !qryExport.Eof(); qryExport.Next(), ++lines) {
        line.clear();
        for (const TField& field : texts) {
            line += line.empty() ? "\"" : "\",\"";
            AppendField(line, field.AsString());
        }
        const TDateTime visit = timestamp.AsDateTime();
        line += "\",\"";
        line += visitDate.Format(visit);
        line += "\",\"";
        line += visitTime.Format(visit);
        line += "\"\r\n";
        encoded.Clear();
        file.Write(encoded.InCodePage(line, Cp1252Byte).View());
    }
    file.Commit();
    return lines;
}

long long WriteUsageExport(TDateTime fromDate, TDateTime toDate, const std::string& fileName) {
    TQuery qryExport;
    PrepareUsageExportQuery(qryExport);
    return WriteUsageExport(qryExport, fromDate, toDate, fileName);
}
