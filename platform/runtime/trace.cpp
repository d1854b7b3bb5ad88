#include "platform/runtime/trace.h"

#include <cmath>
#include <cstdio>

#include "platform/runtime/log.h"
#include "platform/runtime/time.h"

namespace engine {
namespace {
struct TraceState {
    std::FILE* file = nullptr;
    bool record = false;
    std::vector<std::string> recorded;
};
TraceState& State() {
    static TraceState s;
    return s;
}
void AppendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    // Six significant digits keep the line stable across tiny float noise of one run.
    std::snprintf(buf, sizeof buf, "%.6g", v);
    out += buf;
}
}  // namespace

bool Trace::Open(const std::string& path) {
    Close();
    State().file = std::fopen(path.c_str(), "w");
    if (!State().file) {
        Log::Warning("Trace: cannot open " + path + " for writing");
        return false;
    }
    return true;
}

void Trace::Close() {
    if (State().file) std::fclose(State().file);
    State().file = nullptr;
}

bool Trace::IsOpen() {
    return State().file != nullptr;
}

void Trace::AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

std::string Trace::Format(std::int64_t frame, double t, std::string_view event,
                          std::initializer_list<TraceField> fields) {
    std::string line = "{\"frame\":" + std::to_string(frame) + ",\"t\":";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", t);
    line += buf;
    line += ",\"event\":";
    AppendJsonString(line, event);
    for (const auto& f : fields) {
        line += ',';
        AppendJsonString(line, f.key);
        line += ':';
        if (auto* s = std::get_if<std::string>(&f.value))
            AppendJsonString(line, *s);
        else if (auto* i = std::get_if<std::int64_t>(&f.value))
            line += std::to_string(*i);
        else if (auto* d = std::get_if<double>(&f.value))
            AppendNumber(line, *d);
        else
            line += std::get<bool>(f.value) ? "true" : "false";
    }
    line += '}';
    return line;
}

void Trace::Emit(std::string_view event, std::initializer_list<TraceField> fields) {
    auto& s = State();
    if (!s.file && !s.record) return;
    std::string line = Format(Time::FrameCount(), Time::ScaledTime(), event, fields);
    if (s.file) {
        std::fputs(line.c_str(), s.file);
        std::fputc('\n', s.file);
        std::fflush(s.file);
    }
    if (s.record) s.recorded.push_back(std::move(line));
}

void Trace::Record(bool on) {
    State().record = on;
}
const std::vector<std::string>& Trace::Recorded() {
    return State().recorded;
}
void Trace::ClearRecorded() {
    State().recorded.clear();
}
std::vector<std::string> Trace::RecordedEvents(std::string_view event) {
    std::string needle = "\"event\":";
    AppendJsonString(needle, event);
    std::vector<std::string> out;
    for (const auto& l : State().recorded)
        if (l.find(needle) != std::string::npos) out.push_back(l);
    return out;
}

}  // namespace engine
