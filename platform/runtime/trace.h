#pragma once
// The event trace: one JSON object per line with the frame, the scaled game time and the
// event's fields, in the order given. Tests and tools read it, so names are a contract.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using TraceValue = std::variant<std::string, std::int64_t, double, bool>;

struct TraceField {
    std::string_view key;
    TraceValue value;
    TraceField(std::string_view k, std::string v) : key(k), value(std::move(v)) {}
    TraceField(std::string_view k, const char* v) : key(k), value(std::string(v)) {}
    TraceField(std::string_view k, int v) : key(k), value(static_cast<std::int64_t>(v)) {}
    TraceField(std::string_view k, std::int64_t v) : key(k), value(v) {}
    TraceField(std::string_view k, float v) : key(k), value(static_cast<double>(v)) {}
    TraceField(std::string_view k, double v) : key(k), value(v) {}
    TraceField(std::string_view k, bool v) : key(k), value(v) {}
};

class Trace {
public:
    // Starts writing to a file; returns false (and logs) when it cannot be opened.
    static bool Open(const std::string& path);
    static void Close();
    static bool IsOpen();
    // True once a line could not be written (a full disk, a closed pipe); writing stops then,
    // and the reason is kept.
    static bool Failed();
    static const std::string& Failure();
    static void Emit(std::string_view event, std::initializer_list<TraceField> fields = {});

    // Keeps emitted lines in memory too, for tests.
    static void Record(bool on);
    static const std::vector<std::string>& Recorded();
    static void ClearRecorded();
    // Recorded lines whose event is the given name.
    static std::vector<std::string> RecordedEvents(std::string_view event);

    // Formats one line without writing it (shared by the writer and tests).
    static std::string Format(std::int64_t frame, double t, std::string_view event,
                              std::initializer_list<TraceField> fields);
    static void AppendJsonString(std::string& out, std::string_view text);
};

}  // namespace engine
