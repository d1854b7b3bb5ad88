#pragma once
// The engine's log: lines go to standard error and to a sink that tests can read.
// Diagnostic lines carry no behaviour; error lines are also written to the trace.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);
    // Outside text made safe to log: control bytes, quotes and backslashes become JSON
    // escapes ("\n", "\u001b", ...), and text past `maxBytes` is cut with a note of how much.
    static std::string Escape(std::string_view text, std::size_t maxBytes = 200);

    // Every line since the last Clear, for tests.
    static const std::vector<LogLine>& Lines();
    static void Clear();
    static bool Contains(std::string_view fragment);
    static int Count(std::string_view fragment);

    // Lines at or above this level are echoed to standard error (default: Warning).
    static void SetEchoLevel(LogLevel level);
    // Keeps at most this many lines in memory (oldest dropped); 0 keeps none.
    static void SetCapacity(std::size_t lines);
};

}  // namespace engine
