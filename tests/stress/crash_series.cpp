// Kills the game with SIGKILL at spread-out moments, restarts it on the same data directory and
// checks after every kill that what it reported is still in the save, that the save opens, and
// that nothing was set aside as unreadable.
//
//   korvane_crash_series game PROGRAM [COUNT] [SEED]
//       runs `PROGRAM --headless --autoplay` COUNT times (default 8), each killed at a moment
//       spread over the length of a whole session; every total its trace reported in a frame
//       that had ended is in the save.
//   korvane_crash_series writer [COUNT] [SEED]
//       runs this program's own writer, which saves the profile in a tight loop and prints each
//       commit, COUNT times (default 20); every commit it printed is in the save.
//
// A commit is in the save's log by the end of its frame; only the disk sync waits a few seconds,
// and a killed process loses nothing the kernel already holds, so no total is let off for being
// younger than that delay (a power cut would need one).
//
// Exits 0 when every run held, 1 with a line per fault otherwise.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/assets.h"
#include "content/profile_reader.h"
#include "menu/main_menu_manager.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/log.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/random.h"
#include "platform/storage/save_store.h"
#include "platform/storage/saves.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char* const kTotals[] = {"totalCash", "totalCoins", "totalXP", "totalSpins"};
using Totals = std::map<std::string, std::int64_t>;

int faults = 0;
void Fault(const std::string& what) {
    std::printf("crash series: FAULT: %s\n", what.c_str());
    std::fflush(stdout);
    ++faults;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines a killed writer got out whole; a line cut by the kill is not one.
std::vector<std::string> WholeLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

struct Child {
    pid_t pid = -1;
    bool killed = false;
    int status = 0;  // the exit status when it ended by itself
};

// Starts `args` with its output in `out` and error output in `err`.
Child Spawn(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
    Child c;
    c.pid = fork();
    if (c.pid == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0) _exit(125);
        dup2(o, 1);
        dup2(e, 2);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(126);
    }
    return c;
}

// Waits until `seconds` have passed, or the file `watch` holds `lines` whole lines, or the child
// ended by itself; then kills it.
void KillAfter(Child& c, double seconds, const fs::path& watch = {}, std::size_t lines = 0) {
    const double end = engine::Clock::MonotonicSeconds() + seconds;
    int status = 0;
    while (true) {
        const pid_t r = waitpid(c.pid, &status, WNOHANG);
        if (r == c.pid) {
            c.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return;
        }
        if (engine::Clock::MonotonicSeconds() >= end) break;
        if (lines > 0) {
            const std::string text = ReadFile(watch);
            if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(c.pid, SIGKILL);
    waitpid(c.pid, &status, 0);
    // It may have ended on its own between the last look and the kill.
    c.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!c.killed) c.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What a restarted game finds: the files set aside, the save's documents and the profile's
// totals. Opening the store is what the game does on start-up, so it also proves the file opens.
struct SaveState {
    bool opened = false;
    std::vector<std::string> setAside;  // files and documents kept as unreadable
    std::optional<Totals> totals;       // empty when there is no profile yet
};

SaveState ReadSave(const fs::path& dataDir) {
    SaveState s;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dataDir, ec))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            s.setAside.push_back(entry.path().filename().string());
    if (!fs::exists(dataDir / "saves.db")) {
        s.opened = true;
        return s;
    }
    engine::SaveStore store((dataDir / "saves.db").string());
    s.opened = store.IsPersistent();
    for (const auto& name : store.Names())
        if (name.find(".unreadable-") != std::string::npos) s.setAside.push_back("saves.db: " + name);
    // Opening a damaged file sets it aside at once; look again.
    for (const auto& entry : fs::directory_iterator(dataDir, ec))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos &&
            std::find(s.setAside.begin(), s.setAside.end(), entry.path().filename().string()) ==
                s.setAside.end())
            s.setAside.push_back(entry.path().filename().string());
    auto text = store.Get(MainMenuManager::kSaveName);
    if (!text) return s;
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.contains("mainMenuDetails")) {
        s.setAside.push_back("the profile document does not parse");
        return s;
    }
    Totals t;
    for (const char* field : kTotals) {
        const auto& v = doc["mainMenuDetails"][field];
        if (v.is_number_integer()) t[field] = v.get<std::int64_t>();
    }
    s.totals = t;
    return s;
}

bool CheckOpens(const SaveState& s, const std::string& run) {
    bool ok = true;
    if (!s.opened) {
        Fault(run + ": the save does not open");
        ok = false;
    }
    for (const auto& aside : s.setAside) {
        Fault(run + ": set aside as unreadable: " + aside);
        ok = false;
    }
    return ok;
}

// --- the game ---

// What a killed game's trace promises per total: every change in a frame that ended is
// committed, so the save holds the last of those or one reported in the frame it died in.
struct Promise {
    std::map<std::string, std::set<std::int64_t>> allowed;
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> committed;  // value, frame
    std::int64_t lastFrame = -1;
    int errorLines = 0;
    std::vector<std::string> errors;
};

Promise ReadTrace(const fs::path& trace, const std::optional<Totals>& before, bool ended) {
    Promise p;
    struct Change {
        std::int64_t frame;
        std::string field;
        std::int64_t value, delta;
    };
    std::vector<Change> changes;
    for (const auto& line : WholeLines(ReadFile(trace))) {
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.contains("frame") || !j.contains("event")) continue;
        const auto frame = j["frame"].get<std::int64_t>();
        p.lastFrame = std::max(p.lastFrame, frame);
        const auto event = j["event"].get<std::string>();
        if (event == "profile")
            changes.push_back({frame, j["field"].get<std::string>(), j["value"].get<std::int64_t>(),
                               j["delta"].get<std::int64_t>()});
        if (event == "log_error") {
            ++p.errorLines;
            p.errors.push_back(j.value("text", std::string()));
        }
    }
    if (before)
        for (const auto& [field, value] : *before) p.committed[field] = {value, -1};
    for (const auto& c : changes) {
        // Without a save to start from, a total's first change says what it was before.
        if (!p.committed.count(c.field)) p.committed[c.field] = {c.value - c.delta, -1};
        if (ended || c.frame < p.lastFrame)
            p.committed[c.field] = {c.value, c.frame};
        else
            p.allowed[c.field].insert(c.value);
    }
    for (const auto& [field, vf] : p.committed) p.allowed[field].insert(vf.first);
    return p;
}

struct GameRun {
    fs::path program, dataDir, work;
    std::uint64_t seed = 1;
};

// One run, killed after `seconds` or once its trace has `lines` lines (or left to end when
// `seconds` is negative); false on a fault.
bool PlayAndCheck(const GameRun& g, const std::string& name, double seconds, std::size_t lines = 0,
                  double* took = nullptr) {
    const auto before = ReadSave(g.dataDir).totals;
    const fs::path trace = g.work / (name + ".jsonl");
    std::vector<std::string> args = {g.program.string(),     "--headless", "--autoplay",       "--seed",
                                     std::to_string(g.seed), "--data-dir", g.dataDir.string(), "--trace",
                                     trace.string()};
    const double start = engine::Clock::MonotonicSeconds();
    Child c = Spawn(args, g.work / (name + ".out"), g.work / (name + ".err"));
    KillAfter(c, seconds < 0 ? 3600.0 : seconds, trace, lines);
    if (took) *took = engine::Clock::MonotonicSeconds() - start;
    const int before_faults = faults;
    if (!c.killed && c.status != 0)
        Fault(name + ": the game exited with status " + std::to_string(c.status) + " (see " +
              (g.work / (name + ".err")).string() + ")");
    const Promise p = ReadTrace(trace, before, !c.killed);
    for (const auto& text : p.errors)
        if (text.find("save") != std::string::npos || text.find("settings") != std::string::npos ||
            text.find("corrupt") != std::string::npos || text.find("unreadable") != std::string::npos)
            Fault(name + ": an error line about the saves: " + text);
    const SaveState s = ReadSave(g.dataDir);
    CheckOpens(s, name);
    for (const auto& [field, allowed] : p.allowed) {
        const auto committed = p.committed.find(field);
        const auto held = s.totals ? s.totals->find(field) : Totals::const_iterator{};
        if (!s.totals || held == s.totals->end()) {
            // A new player's first change may die with its frame, before the first save.
            if (!before && committed->second.second < 0) continue;
            Fault(name + ": " + field + " is missing from the save though the trace reported it");
            continue;
        }
        if (allowed.count(held->second)) continue;
        const std::string promised =
            std::to_string(committed->second.first) +
            (committed->second.second < 0 ? " at the start"
                                          : " by frame " + std::to_string(committed->second.second));
        Fault(name + ": " + field + " is " + std::to_string(held->second) +
              " in the save; the trace reported " + promised +
              (c.killed ? " before the kill at frame " + std::to_string(p.lastFrame) : ""));
    }
    std::printf("crash series: %s %s at frame %lld (%s); %zu totals checked\n", name.c_str(),
                c.killed ? "killed" : "ended", static_cast<long long>(p.lastFrame),
                seconds < 0 ? "left to end"
                : lines > 0 ? ("after trace line " + std::to_string(lines)).c_str()
                            : (std::to_string(seconds).substr(0, 5) + " s").c_str(),
                p.allowed.size());
    std::fflush(stdout);
    return faults == before_faults;
}

int RunGameSeries(const fs::path& program, int count, const fs::path& work) {
    GameRun g{program, work / "data", work};
    // A whole session first: it proves the game plays here and sets the span the kills spread
    // over.
    double length = 0;
    if (!PlayAndCheck(g, "whole", -1, 0, &length)) return 1;
    const auto events = WholeLines(ReadFile(work / "whole.jsonl")).size();
    for (int k = 0; k < count; ++k) {
        g.seed = static_cast<std::uint64_t>(k % 3 + 1);
        // One kill in each slice of the session, somewhere in the slice: every other one by the
        // clock, the rest just after a trace line, where the game is busy with what it reports.
        const double slice = (k / 2 + engine::Random::Range(0.0f, 1.0f)) / ((count + 1) / 2);
        const std::string name = "kill-" + std::to_string(k + 1);
        if (k % 2 == 0)
            PlayAndCheck(g, name, length * slice);
        else
            PlayAndCheck(g, name, length * 2,
                         std::max<std::size_t>(1, static_cast<std::size_t>(slice * events)));
    }
    // The data directory still plays a whole session after the kills.
    g.seed = 1;
    PlayAndCheck(g, "after", -1);
    return faults == 0 ? 0 : 1;
}

// --- the writer ---

// Saves the profile in a tight loop through the game's own save path, printing each commit once
// it returned, and asks for a disk sync every few commits so kills also land in a sync.
int Write(const fs::path& dataDir) {
    engine::Paths::SetDataDirectory(dataDir.string());
    std::string error;
    if (!korvane::content::Assets::Load(korvane::content::Assets::DefaultFolder(), error)) {
        std::fprintf(stderr, "writer: %s\n", error.c_str());
        return 1;
    }
    auto& profile = korvane::content::Assets::Profile();
    korvane::content::ProfileReader::LoadSaved(profile);
    std::printf("start %d\n", profile.GetTotalCashCount());
    std::fflush(stdout);
    for (std::uint64_t n = 1;; ++n) {
        profile.addCash(1);
        const auto commits = engine::Saves::Store().UnsyncedCommits();
        profile.SaveNow();
        if (engine::Saves::Store().UnsyncedCommits() == commits) {
            std::fprintf(stderr, "writer: a save was not committed\n");
            return 1;
        }
        std::printf("committed %d\n", profile.GetTotalCashCount());
        std::fflush(stdout);
        if (n % 16 == 0) engine::Saves::Store().SyncInBackground();
    }
}

int RunWriterSeries(const fs::path& self, int count, const fs::path& work) {
    const fs::path data = work / "data";
    std::optional<std::int64_t> held;
    for (int k = 0; k < count; ++k) {
        const std::string name = "writer-" + std::to_string(k + 1);
        // Spread over the writer's start-up (reading the assets and the save) and its loop.
        const double at = 0.02 + 0.5 * (k + engine::Random::Range(0.0f, 1.0f)) / count;
        Child c =
            Spawn({self.string(), "--write", data.string()}, work / (name + ".out"), work / (name + ".err"));
        KillAfter(c, at);
        if (!c.killed) Fault(name + ": the writer stopped by itself with status " + std::to_string(c.status));
        std::optional<std::int64_t> start, last;
        for (const auto& line : WholeLines(ReadFile(work / (name + ".out")))) {
            if (line.rfind("start ", 0) == 0) start = std::stoll(line.substr(6));
            if (line.rfind("committed ", 0) == 0) last = std::stoll(line.substr(10));
        }
        if (start && held && *start != *held)
            Fault(name + ": the writer started from " + std::to_string(*start) + " cash; the save held " +
                  std::to_string(*held));
        const SaveState s = ReadSave(data);
        CheckOpens(s, name);
        const std::optional<std::int64_t> now = s.totals && s.totals->count("totalCash")
                                                    ? std::optional(s.totals->at("totalCash"))
                                                    : std::nullopt;
        // The save holds the last printed commit, or the one after it that was committed but not
        // printed before the kill.
        const std::optional<std::int64_t> promised = last ? last : held;
        if (promised && (!now || (*now != *promised && *now != *promised + 1)))
            Fault(name + ": the writer printed " + std::to_string(*promised) +
                  " cash as committed; the save holds " +
                  (now ? std::to_string(*now) : std::string("no profile")));
        std::printf("crash series: %s killed after %.3f s, %s commits printed, the save holds %s cash\n",
                    name.c_str(), at, last && start ? std::to_string(*last - *start).c_str() : "no",
                    now ? std::to_string(*now).c_str() : "no");
        std::fflush(stdout);
        if (now) held = now;
    }
    return faults == 0 ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: korvane_crash_series game PROGRAM [COUNT] [SEED]\n"
                 "       korvane_crash_series writer [COUNT] [SEED]\n");
    return 2;
}

std::optional<int> Number(const char* text) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v <= 0 || v > 1000000) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    if (argc == 3 && std::string(argv[1]) == "--write") return Write(argv[2]);
    if (argc < 2) return Usage();
    const std::string mode = argv[1];
    const int first = mode == "game" ? 3 : 2;
    if ((mode != "game" && mode != "writer") || argc < first || argc > first + 2) return Usage();
    const auto count = argc > first ? Number(argv[first]) : std::optional<int>(mode == "game" ? 8 : 20);
    const auto seed = argc > first + 1 ? Number(argv[first + 1]) : std::optional<int>(1);
    if (!count || !seed) return Usage();
    engine::Random::Seed(static_cast<std::uint64_t>(*seed));

    char tmpl[] = "/tmp/korvane-crash-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const fs::path work = tmpl;
    fs::create_directories(work / "data");
    const int status = mode == "game" ? RunGameSeries(fs::absolute(argv[2]), *count, work)
                                      : RunWriterSeries(fs::read_symlink("/proc/self/exe"), *count, work);
    if (status == 0) {
        fs::remove_all(work);
        std::printf("crash series: %s: every run held\n", mode.c_str());
    } else {
        std::printf("crash series: %s: %d faults; the runs are kept in %s\n", mode.c_str(), faults,
                    work.c_str());
    }
    return status;
}
