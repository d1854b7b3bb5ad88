/*
 * Keeps one process-wide log state that all the static methods share. A line enters through Write,
 * which escapes it, stores it, echoes it to standard error when its level is high enough, and for
 * an error also raises a counter and emits a trace event. Once stands in front of Write and drops
 * repeated texts, while the queries scan the stored lines. Clear empties the lines and the texts
 * Once remembers, but not the error count.
 */
#include "platform/runtime/log.h"

#include <cstdio>
#include <deque>
#include <set>

#include "platform/runtime/trace.h"

namespace engine {
namespace {
struct LogState {
    std::vector<LogLine> lines;
    // Raw texts already passed to Once, kept without their level, so a text first logged as Info
    // is also held back as Error.
    std::set<std::string, std::less<>> once;
    LogLevel echo = LogLevel::Warning;
    std::size_t capacity = 100000;
    std::uint64_t errors = 0;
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

std::string Log::Escape(std::string_view whole, std::size_t maxBytes) {
    static const char* hex = "0123456789abcdef";
    const std::string_view text = whole.substr(0, maxBytes);
    std::string out;
    out.reserve(text.size());
    auto escapeByte = [&](unsigned char c) {
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
    };
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        unsigned char c = p[i];
        if (c < 0x80) {
            if (c == '\n') {
                out += "\\n";
            } else if (c == '\t') {
                out += "\\t";
            } else if (c == '\r') {
                out += "\\r";
            } else if (c < 0x20 || c == 0x7f) {
                escapeByte(c);
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        // A well-formed UTF-8 sequence (no overlong forms, surrogates or values past U+10FFFF)
        // passes through; any other byte is escaped on its own.
        std::size_t len = c >= 0xc2 && c <= 0xdf   ? 2
                          : c >= 0xe0 && c <= 0xef ? 3
                          : c >= 0xf0 && c <= 0xf4 ? 4
                                                   : 0;
        // The length test comes first, so no continuation byte is read past the end. A character
        // cut by maxBytes fails here: e2 82 ac cut to two bytes comes out as \xe2\x82.
        bool ok = len != 0 && i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) ok = (p[i + k] & 0xc0) == 0x80;
        if (ok && len == 3) {
            unsigned char c1 = p[i + 1];
            ok = !(c == 0xe0 && c1 < 0xa0) && !(c == 0xed && c1 >= 0xa0);
        }
        if (ok && len == 4) {
            unsigned char c1 = p[i + 1];
            ok = !(c == 0xf0 && c1 < 0x90) && !(c == 0xf4 && c1 >= 0x90);
        }
        // C1 controls (U+0080..U+009F) act as escapes on some terminals.
        if (ok && len == 2 && c == 0xc2 && p[i + 1] < 0xa0) ok = false;
        if (!ok) {
            escapeByte(c);
            // Moves on by one byte, not len, so a valid character right after a stray lead byte
            // still passes.
            ++i;
            continue;
        }
        out.append(text.substr(i, len));
        i += len;
    }
    if (whole.size() > text.size())
        out += "... (" + std::to_string(whole.size() - text.size()) + " more bytes)";
    return out;
}

std::vector<std::string> Log::Errors() {
    std::vector<std::string> out;
    for (const auto& l : State().lines)
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

void Log::Write(LogLevel level, std::string_view raw) {
    auto& s = State();
    const std::string text = Escape(raw);
    if (s.capacity > 0) {
        // Dropping the older half at once avoids shifting the whole vector for each new line: at
        // 100000 lines, 50000 go.
        if (s.lines.size() >= s.capacity)
            s.lines.erase(s.lines.begin(), s.lines.begin() + s.lines.size() / 2);
        s.lines.push_back({level, text});
    }
    if (level >= s.echo)
        std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    if (level == LogLevel::Error) {
        // Counted apart from the stored lines, so neither dropped lines nor a capacity of 0
        // affects the total.
        ++s.errors;
        Trace::Emit("log_error", {{"text", text}});
    }
}

std::uint64_t Log::ErrorCount() {
    return State().errors;
}
// Refers to the live vector, so a later Write or Clear changes it and can invalidate iterators
// into it.
const std::vector<LogLine>& Log::Lines() {
    return State().lines;
}
void Log::Clear() {
    State().lines.clear();
    State().once.clear();
}

void Log::Once(LogLevel level, std::string_view text) {
    if (!State().once.emplace(text).second) return;
    Write(level, text);
}
bool Log::Contains(std::string_view fragment) {
    return Count(fragment) > 0;
}
// Searches the escaped text: a line break is found as a backslash followed by n.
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
