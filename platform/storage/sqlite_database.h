#pragma once
// The SQLite file behind a store: WAL, prepared statements only, errors logged instead of thrown.
// A commit is written to the log before it returns, so it survives the process being killed; the
// disk sync (the slow part) happens on a worker thread when asked, and when the file closes, so
// a save never stalls a frame on it. A power cut loses what was committed since the last sync. A file that is
// not a readable store of ours is moved aside (kept, never deleted) and a fresh one started; a file that
// cannot be used at all gives a store in memory.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteDatabase {
public:
    // One use of a prepared statement: parameters bind in order, and the statement is reset when
    // the query ends (so no read stays open). Every call is harmless on a failed query.
    class Query {
    public:
        Query(const Query&) = delete;
        Query& operator=(const Query&) = delete;
        ~Query();

        Query& BindInt(std::int64_t value);
        Query& BindReal(double value);
        Query& BindText(std::string_view text);
        // Steps once; true when a row is ready. An error is logged and reads as no row.
        bool NextRow();
        // Steps to the end; true when every step succeeded (for a write: it is committed).
        bool Run();

        // Readers of the current row. ColumnType gives SQLite's storage class (SQLITE_INTEGER, ...).
        int ColumnType(int column) const;
        std::int64_t ColumnInt(int column) const;
        double ColumnReal(int column) const;
        std::string ColumnText(int column) const;

    private:
        friend class SqliteDatabase;
        Query(const SqliteDatabase& database, sqlite3_stmt* statement);
        void Fail();

        const SqliteDatabase* database_;
        sqlite3_stmt* statement_;
        int nextParameter_ = 1;
        bool failed_ = false;
    };

    // `schema` creates the tables of a fresh file. `statements` are prepared once, addressed by
    // their position; on an existing file, preparing them also proves its tables are ours.
    SqliteDatabase(std::string path, std::string schema, std::initializer_list<const char*> statements);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    Query Use(std::size_t statement);

    // Asks the worker to sync every commit made so far to the disk; returns at once.
    void SyncInBackground();
    // Waits until every sync asked for is done; true when they succeeded.
    bool WaitForSync();
    // Commits made since the last sync asked for.
    std::uint64_t UnsyncedCommits() const { return commits_ - commitsAtSync_; }
    const std::string& Path() const { return path_; }
    // False when the file could not be used and the values last only until the process ends.
    bool IsPersistent() const { return persistent_; }

private:
    enum class Outcome { Ok, Unreadable, Failed };
    Outcome Open(const std::string& file, std::string& problem);
    int Rows(const char* sql, std::vector<std::string>& rows);
    Outcome Classify(int code, std::string& problem) const;
    void CloseConnection();
    void ReportError(const char* sql) const;
    void SyncLoop();
    void StopSync();

    std::string path_;
    std::string schema_;
    std::vector<std::string> sql_;
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
    bool persistent_ = false;
    std::uint64_t commits_ = 0, commitsAtSync_ = 0;

    // The sync worker, started on the first request, with a connection of its own.
    std::thread syncThread_;
    std::mutex syncMutex_;
    std::condition_variable syncWake_, syncDone_;
    std::uint64_t syncAsked_ = 0, syncFinished_ = 0;
    bool syncStop_ = false, syncFailed_ = false;
};

}  // namespace engine
