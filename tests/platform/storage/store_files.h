#pragma once
// Helpers for the storage tests: raw file bytes, SQL run behind a store's back, and a writer
// process killed the moment its write returned.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace storage_test {

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the file through a connection of its own, as another program would; returns
// SQLite's error text, empty on success.
inline std::string RawSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string error;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
    } else if (char* message = nullptr;
               sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : "error";
        sqlite3_free(message);
    }
    sqlite3_close(db);
    return error;
}

enum class KilledWriter { WriteSucceeded, WriteFailed, ChildDiedEarly, NotKilled };

// Forks a child that runs `write` (opening its own store: nothing open is shared), tells the
// parent through a pipe that it returned, and then waits to be killed with SIGKILL, so no close
// or exit code of the store ever runs.
inline KilledWriter WriteThenKill(const std::function<bool()>& write) {
    int fds[2];
    if (pipe(fds) != 0) return KilledWriter::ChildDiedEarly;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const char done = write() ? 'y' : 'n';
        if (::write(fds[1], &done, 1) != 1) _exit(1);
        for (;;) pause();
    }
    close(fds[1]);
    char done = 0;
    const bool heard = child > 0 && read(fds[0], &done, 1) == 1;
    close(fds[0]);
    if (child < 0) return KilledWriter::ChildDiedEarly;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!heard) return KilledWriter::ChildDiedEarly;
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) return KilledWriter::NotKilled;
    return done == 'y' ? KilledWriter::WriteSucceeded : KilledWriter::WriteFailed;
}

}  // namespace storage_test
