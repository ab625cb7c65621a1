#pragma once
#include "cli/ClubRows.h"

#include <cstdint>
#include <filesystem>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// One club table file opened for writing, all changes in one transaction: either all of
// them reach the file (Commit) or none (destruction without Commit). A missing file is
// created with the table's definition.
class TTableFileWriter : public TRowWriter {
public:
    TTableFileWriter(const std::filesystem::path& dataDir, const std::string& table);
    ~TTableFileWriter() override;
    TTableFileWriter(const TTableFileWriter&) = delete;
    TTableFileWriter& operator=(const TTableFileWriter&) = delete;

    const std::filesystem::path& File() const { return FFile; }

    // Prepares the one statement the writer runs for each row.
    void Prepare(const std::string& sql);
    void BindText(int index, const std::string& text);
    void BindInteger(int index, std::int64_t value);
    void BindReal(int index, double value);
    void BindNull(int index);
    // Runs the prepared statement with the bound values; true when it changed a row.
    bool Run();
    // Binds the row's values to the prepared statement in order and runs it.
    bool Write(const TRow& row) override;
    // True when the statement finds a row (a question asked before changing).
    bool Exists(const std::string& sql, std::int64_t key);

    void Commit();

private:
    [[noreturn]] void Fail(const std::string& doing) const;
    // Closes the file; changes not committed are undone, and a file this writer created
    // is removed.
    void Release();

    std::filesystem::path FFile;
    sqlite3* FDb = nullptr;
    sqlite3_stmt* FStatement = nullptr;
    bool FFresh = false;
    bool FInTransaction = false;
};
