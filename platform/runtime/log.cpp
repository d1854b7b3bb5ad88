#include "platform/runtime/log.h"

#include <cstdio>
#include <deque>

#include "platform/runtime/trace.h"

namespace engine {
namespace {
struct LogState {
    std::vector<LogLine> lines;
    LogLevel echo = LogLevel::Warning;
    std::size_t capacity = 100000;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    if (s.capacity > 0) {
        if (s.lines.size() >= s.capacity)
            s.lines.erase(s.lines.begin(), s.lines.begin() + s.lines.size() / 2);
        s.lines.push_back({level, std::string(text)});
    }
    if (level >= s.echo)
        std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    if (level == LogLevel::Error) Trace::Emit("log_error", {{"text", std::string(text)}});
}

std::string Log::Escape(std::string_view text, std::size_t maxBytes) {
    const std::string_view shown = text.substr(0, maxBytes);
    std::string quoted;
    Trace::AppendJsonString(quoted, shown);
    std::string out = quoted.substr(1, quoted.size() - 2);
    if (text.size() > shown.size())
        out += "... (" + std::to_string(text.size() - shown.size()) + " more bytes)";
    return out;
}

const std::vector<LogLine>& Log::Lines() {
    return State().lines;
}
void Log::Clear() {
    State().lines.clear();
}
bool Log::Contains(std::string_view fragment) {
    return Count(fragment) > 0;
}
int Log::Count(std::string_view fragment) {
    int n = 0;
    for (const auto& l : State().lines)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}
void Log::SetEchoLevel(LogLevel level) {
    State().echo = level;
}
void Log::SetCapacity(std::size_t lines) {
    State().capacity = lines;
}

}  // namespace engine
