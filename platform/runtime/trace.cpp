/*
 * Turns events into JSON lines and sends them to a file, to a list in memory, or to both. Emit
 * stamps the line with the frame count and scaled time from Time, has Format build the text, and
 * writes it to whichever outputs are on. All calls share one static state. A write error goes
 * through Fail, which closes the file and keeps the reason until the next Open.
 */
#include "platform/runtime/trace.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/runtime/log.h"
#include "platform/runtime/time.h"

namespace engine {
namespace {
struct TraceState {
    std::FILE* file = nullptr;
    std::string path;
    std::string failure;
    bool record = false;
    std::vector<std::string> recorded;
};
TraceState& State() {
    static TraceState s;
    return s;
}
void AppendNumber(std::string& out, double v) {
    // JSON has no notation for NaN or infinity, so such a value becomes null.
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
    // A file that is still open is flushed and released before its handle and path are
    // overwritten. Mode w then empties an existing file.
    Close();
    auto& s = State();
    s.failure.clear();
    s.path = path;
    s.file = std::fopen(path.c_str(), "w");
    if (!s.file) {
        s.failure = "cannot open " + path + " for writing (" + std::strerror(errno) + ")";
        Log::Warning("Trace: " + s.failure);
        return false;
    }
    return true;
}

namespace {
// Stops writing and keeps the reason for the program to report; lines already written stay.
void Fail(TraceState& s, int err) {
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.failure = "cannot write " + s.path + " (" + std::strerror(err) + ")";
    Log::Warning("Trace: " + s.failure);
}
}  // namespace

void Trace::Close() {
    auto& s = State();
    if (!s.file) return;
    std::FILE* file = s.file;
    // The handle is dropped before fclose so that Fail, which closes whatever s.file holds, cannot
    // close it twice. ferror is read beforehand because the stream is unusable after fclose, and
    // fclose itself can fail while flushing buffered text.
    s.file = nullptr;
    const bool bad = std::ferror(file) != 0;
    errno = 0;
    if (std::fclose(file) != 0 || bad) Fail(s, errno ? errno : EIO);
}

bool Trace::Failed() {
    return !State().failure.empty();
}
const std::string& Trace::Failure() {
    return State().failure;
}

bool Trace::IsOpen() {
    return State().file != nullptr;
}

void Trace::AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    // Bytes are taken as unsigned so that UTF-8 bytes from 0x80 up pass through unchanged; as
    // negative chars they would fall below 0x20 and be escaped.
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
    // Tested before formatting, so a trace with no output skips the string work.
    if (!s.file && !s.record) return;
    std::string line = Format(Time::FrameCount(), Time::ScaledTime(), event, fields);
    if (s.file) {
        line += '\n';
        // Flushing per line surfaces a write error at the line that hit it. errno is zeroed so a
        // stale value is not reported, and EIO stands in when none is set.
        errno = 0;
        const bool written = std::fputs(line.c_str(), s.file) >= 0 && std::fflush(s.file) == 0;
        line.pop_back();
        if (!written) Fail(s, errno ? errno : EIO);
    }
    // Recording goes on even after the file has failed, and the stored copy has no trailing
    // newline.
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
    // The needle includes the closing quote, so a search for "load" does not match an event named
    // "loaded".
    std::string needle = "\"event\":";
    AppendJsonString(needle, event);
    std::vector<std::string> out;
    for (const auto& l : State().recorded)
        if (l.find(needle) != std::string::npos) out.push_back(l);
    return out;
}

}  // namespace engine
