#pragma once
// The engine's log: lines go to standard error and to a sink that tests can read.
// Diagnostic lines carry no behaviour; error lines are also written to the trace.

#include <cstdint>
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
    // Writes the line only the first time this text is written since the last Clear: for calls
    // that wait on something not there yet and may come every frame.
    static void Once(LogLevel level, std::string_view text);

    // Every line since the last Clear, for tests.
    static const std::vector<LogLine>& Lines();
    static void Clear();
    static bool Contains(std::string_view fragment);
    static int Count(std::string_view fragment);

    // Every error line since the last Clear, for tests.
    static std::vector<std::string> Errors();
    // Error lines written since the process started, however many lines are kept.
    static std::uint64_t ErrorCount();

    // The text with control characters and invalid UTF-8 written as visible escapes (\n, \x1b),
    // so that outside text cannot move the cursor or recolour a terminal. Every line is
    // escaped this way before it is kept or echoed. Text past `maxBytes` is cut with a note of
    // how much, for outside text that may be long.
    static std::string Escape(std::string_view text, std::size_t maxBytes = std::string_view::npos);

    // Lines at or above this level are echoed to standard error (default: Warning).
    static void SetEchoLevel(LogLevel level);
    // Keeps at most this many lines in memory (oldest dropped); 0 keeps none.
    static void SetCapacity(std::size_t lines);
};

}  // namespace engine
