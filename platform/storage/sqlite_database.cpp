/*
 * Opens and checks a SQLite file, prepares the caller's statements and lends them out by index as
 * Query objects that bind, step and reset. An unreadable file is renamed and replaced by a fresh
 * one; if no file can be used, the values live in memory. Commits go to the write-ahead log on the
 * caller's thread, while a worker started by the first sync request checkpoints through its own
 * connection. Both threads share the sync counters and flags under syncMutex_, and the worker is
 * joined before the main connection closes.
 */
#include "platform/storage/sqlite_database.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/runtime/log.h"

namespace engine {
namespace {

// Marks a file as one of the game's stores ("Korv"), so another program's database is not taken
// for an empty one of ours.
constexpr std::int32_t kApplicationId = 0x4B6F7276;
// Only a second game process on the same data directory contends; a frame should not wait long.
constexpr int kBusyMillis = 100;

// Moves `path` (and the journal files SQLite would pair with it) to the first free
// `<path>.corrupt-<n>`. Returns the new name, or empty with `problem` set.
std::string MoveAside(const std::string& path, std::string& problem) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int n = 1; n < 100000; ++n) {
        std::string target = path + ".corrupt-" + std::to_string(n);
        // symlink_status does not follow links, so a dangling link also counts as a taken name.
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        fs::rename(path, target, ec);
        if (ec) {
            problem = ec.message();
            return {};
        }
        // A leftover journal beside a fresh file would be replayed into it.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            if (!fs::exists(fs::symlink_status(path + suffix, ec))) continue;
            // The journal takes the moved file's new name plus its suffix, for example
            // "saves.db.corrupt-1-wal", so SQLite still pairs the two.
            fs::rename(path + suffix, target + suffix, ec);
            if (ec) Log::Error("Cannot move " + path + suffix + " aside: " + ec.message());
        }
        return target;
    }
    problem = "no free name to move it to";
    return {};
}

}  // namespace

SqliteDatabase::Query::Query(const SqliteDatabase& database, sqlite3_stmt* statement)
    : database_(&database), statement_(statement) {}

// The statement is borrowed, so it is reset and not finalized. A read that stopped after its first
// row would otherwise keep its transaction open, and old bindings would reach the next user.
SqliteDatabase::Query::~Query() {
    if (!statement_) return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

// failed_ makes later binds and steps of this query do nothing, so one fault is logged once and a
// half-bound statement never runs.
void SqliteDatabase::Query::Fail() {
    failed_ = true;
    database_->ReportError(sqlite3_sql(statement_));
}

SqliteDatabase::Query& SqliteDatabase::Query::BindInt(std::int64_t value) {
    if (statement_ && !failed_ && sqlite3_bind_int64(statement_, nextParameter_++, value) != SQLITE_OK)
        Fail();
    return *this;
}

SqliteDatabase::Query& SqliteDatabase::Query::BindReal(double value) {
    if (statement_ && !failed_ && sqlite3_bind_double(statement_, nextParameter_++, value) != SQLITE_OK)
        Fail();
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the text now, so the view may end before the step. The length
// is passed because a view need not be null-terminated.
SqliteDatabase::Query& SqliteDatabase::Query::BindText(std::string_view text) {
    if (statement_ && !failed_ &&
        sqlite3_bind_text64(statement_, nextParameter_++, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK)
        Fail();
    return *this;
}

// False means either no more rows or an error; Run tells the two apart through failed_.
bool SqliteDatabase::Query::NextRow() {
    if (!statement_ || failed_) return false;
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail();
    return false;
}

bool SqliteDatabase::Query::Run() {
    while (NextRow()) {
    }
    // A write commits when its last step finishes, so it is counted after the loop. The count
    // includes writes that changed no row.
    const bool ok = statement_ && !failed_;
    if (ok && !sqlite3_stmt_readonly(statement_)) ++const_cast<SqliteDatabase*>(database_)->commits_;
    return ok;
}

int SqliteDatabase::Query::ColumnType(int column) const {
    return statement_ ? sqlite3_column_type(statement_, column) : SQLITE_NULL;
}

std::int64_t SqliteDatabase::Query::ColumnInt(int column) const {
    return statement_ ? sqlite3_column_int64(statement_, column) : 0;
}

double SqliteDatabase::Query::ColumnReal(int column) const {
    return statement_ ? sqlite3_column_double(statement_, column) : 0.0;
}

std::string SqliteDatabase::Query::ColumnText(int column) const {
    if (!statement_) return {};
    // The text is fetched before its size because fetching may convert the value and change its
    // length. It is copied since SQLite's pointer dies at the next step or reset.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
}

SqliteDatabase::SqliteDatabase(std::string path, std::string schema,
                               std::initializer_list<const char*> statements)
    : path_(std::move(path)), schema_(std::move(schema)), sql_(statements.begin(), statements.end()) {
    std::string problem;
    Outcome outcome = Open(path_, problem);
    if (outcome == Outcome::Unreadable) {
        // The connection is closed before the rename so that it no longer holds the file being
        // moved.
        CloseConnection();
        // MoveAside may overwrite problem, and both messages are needed below.
        const std::string reason = problem;
        const std::string moved = MoveAside(path_, problem);
        if (moved.empty()) {
            problem = "it is unreadable (" + reason + ") and could not be moved aside: " + problem;
        } else {
            Log::Error("Store file " + path_ + " could not be read (" + reason + "); kept it as " + moved +
                       " and started a fresh one");
            outcome = Open(path_, problem);
        }
    }
    if (outcome == Outcome::Ok) {
        persistent_ = true;
        return;
    }
    // This also drops statements a failed Open had already prepared; left in place, they would
    // shift the indexes Use relies on.
    CloseConnection();
    Log::Error("Store file " + path_ + " cannot be used (" + problem +
               "); its values are kept in memory until the game quits");
    if (Open(":memory:", problem) != Outcome::Ok) {
        // With no statements left, Use hands out empty queries: reads find nothing and writes
        // return false.
        CloseConnection();
        Log::Error("Store " + path_ + " cannot be kept in memory either (" + problem +
                   "); reads give defaults");
    }
}

SqliteDatabase::~SqliteDatabase() {
    // While the worker's connection is open, the one closed below is not the last, and destroying
    // a joinable thread would end the program.
    StopSync();
    CloseConnection();  // the last connection's close checkpoints and syncs the log
}

void SqliteDatabase::SyncInBackground() {
    if (!persistent_) return;
    // Taken when the sync is asked for, so commits made while the worker runs are not counted as
    // covered. The worker touches neither counter, so no lock is needed yet.
    commitsAtSync_ = commits_;
    std::lock_guard lock(syncMutex_);
    ++syncAsked_;
    if (!syncThread_.joinable()) syncThread_ = std::thread(&SqliteDatabase::SyncLoop, this);
    syncWake_.notify_one();
}

// Returns at once when nothing is outstanding. A false result covers every sync since the previous
// wait and is cleared here, so a failure is reported once.
bool SqliteDatabase::WaitForSync() {
    std::unique_lock lock(syncMutex_);
    syncDone_.wait(lock, [&] { return syncFinished_ >= syncAsked_; });
    const bool ok = !syncFailed_;
    syncFailed_ = false;
    return ok;
}

void SqliteDatabase::SyncLoop() {
    sqlite3* db = nullptr;
    // If this open fails the loop still runs and marks requests as failed, because WaitForSync
    // would otherwise block forever.
    const bool opened = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (opened) {
        sqlite3_busy_timeout(db, kBusyMillis);
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        // This connection must not checkpoint on close: the owner's close does.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    std::unique_lock lock(syncMutex_);
    for (;;) {
        // A stop does not cancel requests: the loop ends once the finished count has caught up.
        syncWake_.wait(lock, [&] { return syncStop_ || syncFinished_ < syncAsked_; });
        if (syncFinished_ >= syncAsked_) break;  // stopping with nothing asked
        // One checkpoint serves all requests made so far. With 3 asked and 0 finished it sets
        // finished to 3; a fourth arriving meanwhile leaves 3 < 4 and causes another round, since
        // its commits may have missed this one.
        const std::uint64_t target = syncAsked_;
        // Released during the disk work so that SyncInBackground does not stall its caller.
        lock.unlock();
        // A passive checkpoint syncs the log, copies it into the file and syncs that.
        const bool ok = opened && sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                                            nullptr) == SQLITE_OK;
        lock.lock();
        if (!ok) syncFailed_ = true;
        syncFinished_ = target;
        syncDone_.notify_all();
    }
    lock.unlock();
    // SQLite usually returns a handle even when opening fails, and it must be closed too.
    if (db) sqlite3_close(db);
}

void SqliteDatabase::StopSync() {
    {
        std::lock_guard lock(syncMutex_);
        syncStop_ = true;
        syncWake_.notify_one();
    }
    // Joined outside the lock, because the worker needs the mutex to wake and leave its loop.
    if (syncThread_.joinable()) syncThread_.join();
}

// The index is the position in the constructor's list; one out of range gives an empty query. Two
// live queries on one index would share a statement and disturb each other.
SqliteDatabase::Query SqliteDatabase::Use(std::size_t statement) {
    return Query(*this, statement < statements_.size() ? statements_[statement] : nullptr);
}

// A failure can leave db_ open and some statements prepared, so the caller must run
// CloseConnection before trying again.
SqliteDatabase::Outcome SqliteDatabase::Open(const std::string& file, std::string& problem) {
    if (const int rc =
            sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        rc != SQLITE_OK) {
        problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return Outcome::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyMillis);
    // Nothing is written into a file before it is known to be ours (not even a checkpoint when the
    // connection closes), so a file moved aside keeps the bytes it had.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::vector<std::string> check;
    if (const int rc = Rows("PRAGMA quick_check", check); rc != SQLITE_OK) return Classify(rc, problem);
    // A sound file answers with the single row "ok"; otherwise the first row describes a problem.
    if (check.size() != 1 || check[0] != "ok") {
        problem = check.empty() ? "the integrity check gave no answer" : check[0];
        return Outcome::Unreadable;
    }
    std::vector<std::string> id;
    std::vector<std::string> tables;
    if (const int rc = Rows("PRAGMA application_id", id); rc != SQLITE_OK) return Classify(rc, problem);
    if (const int rc = Rows("SELECT count(*) FROM sqlite_schema", tables); rc != SQLITE_OK)
        return Classify(rc, problem);
    // A new or empty file has id 0 and no tables. A database with id 0 but some tables is not
    // fresh, fails the id test below and is reported as unreadable.
    const bool fresh = id == std::vector<std::string>{"0"} && tables == std::vector<std::string>{"0"};
    if (!fresh && id != std::vector<std::string>{std::to_string(kApplicationId)}) {
        problem = "it is not a database of this game";
        return Outcome::Unreadable;
    }

    std::vector<std::string> mode;
    if (const int rc = Rows("PRAGMA journal_mode=WAL", mode); rc != SQLITE_OK) return Classify(rc, problem);
    if (file != ":memory:" && mode != std::vector<std::string>{"wal"})
        Log::Warning("Store file " + file + " cannot use a write-ahead log; it stays in " +
                     (mode.empty() ? std::string("its old") : mode[0]) + " mode");
    std::vector<std::string> none;
    // NORMAL in WAL mode: a commit is in the log when it returns, and the log is synced to the
    // disk at a checkpoint, which the worker runs off the main thread.
    if (const int rc = Rows("PRAGMA synchronous=NORMAL", none); rc != SQLITE_OK) return Classify(rc, problem);
    // Without automatic checkpoints no commit pays for one; the log grows until a requested sync
    // or the close.
    if (const int rc = Rows("PRAGMA wal_autocheckpoint=0", none); rc != SQLITE_OK)
        return Classify(rc, problem);
    if (fresh) {
        // Tables and id are committed together: a crash between them would leave tables with id 0,
        // which the next open would take for a foreign file.
        const std::string create = "BEGIN IMMEDIATE;" + schema_ +
                                   ";PRAGMA application_id=" + std::to_string(kApplicationId) + ";COMMIT";
        if (sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            // Read before the ROLLBACK, which would replace the message.
            problem = sqlite3_errmsg(db_);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return Outcome::Failed;
        }
    }
    for (const std::string& sql : sql_) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
            SQLITE_OK) {
            problem = std::string("its tables are not the expected ones: ") + sqlite3_errmsg(db_);
            // In an existing file the tables are at fault, so moving it aside can help. In a fresh
            // one the schema and statements disagree, and another new file would fail the same
            // way.
            return fresh ? Outcome::Failed : Outcome::Unreadable;
        }
        statements_.push_back(statement);
    }
    // The file has passed the checks, so closing may checkpoint again.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Outcome::Ok;
}

// Runs a statement without parameters and collects its first column.
int SqliteDatabase::Rows(const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            rows.emplace_back(text ? text : "");
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    // Finalizing is harmless when the prepare failed and left a null statement.
    sqlite3_finalize(statement);
    return rc;
}

SqliteDatabase::Outcome SqliteDatabase::Classify(int code, std::string& problem) const {
    problem = sqlite3_errmsg(db_);
    // Extended codes keep the primary code in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT. A
    // busy file or a disk error gives Failed instead, so the file is not moved aside.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Outcome::Unreadable : Outcome::Failed;
}

void SqliteDatabase::CloseConnection() {
    // Statements go first, since sqlite3_close refuses a connection that still has some.
    for (sqlite3_stmt* statement : statements_) sqlite3_finalize(statement);
    statements_.clear();
    sqlite3_close(db_);
    db_ = nullptr;
}

void SqliteDatabase::ReportError(const char* sql) const {
    Log::Error("Store file " + path_ + ": " + sqlite3_errmsg(db_) + " (in " + (sql ? sql : "?") + ")");
}

}  // namespace engine
