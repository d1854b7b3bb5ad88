/*
 * Parses JSON files and copies their fields into typed variables, noting each bad field as a fault
 * instead of stopping at the first. The typed reads look a key up through Find and leave the
 * target alone unless the value passes its checks. AddFault names the field by joining its key to
 * the prefix built by the Scopes alive at that moment. A caller reads everything first, then asks
 * Ok, and words the faults with Summary when replacements stand in or with Refusal when the file
 * is rejected.
 */
#include "content/json_reader.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace korvane::content {

using nlohmann::json;

// An empty file opens normally and then fails as invalid JSON. After a parse failure `out` holds a
// discarded value, while a file that cannot be opened leaves it as it was.
bool JsonReader::ParseFile(const std::string& path, json& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": the file is missing or cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = path + ": the file cannot be read";
        return false;
    }
    out = json::parse(text.str(), nullptr, false);
    if (out.is_discarded()) {
        error = path + ": not valid JSON";
        return false;
    }
    return true;
}

// Only the old prefix length is kept, so nested scopes must end in reverse order of creation, as
// block-scoped locals do.
JsonReader::Scope::Scope(JsonReader& reader, std::string_view name)
    : reader_(reader), previous_(reader.prefix_.size()) {
    // An index step takes no dot: "minMap", "mm_Items" and "[2]" build up to "minMap.mm_Items[2]".
    if (!reader_.prefix_.empty() && name.front() != '[') reader_.prefix_ += '.';
    reader_.prefix_ += name;
}

JsonReader::Scope::~Scope() {
    reader_.prefix_.resize(previous_);
}

std::string JsonReader::Path(std::string_view key) const {
    if (prefix_.empty() || key.empty()) return prefix_ + std::string(key);
    std::string p = prefix_;
    if (!key.empty() && key.front() != '[') p += '.';
    p += key;
    return p;
}

// Anything but an object counts as lacking the key, so callers may pass list entries unchecked.
// The pointer refers into `obj` and lasts only as long as that value stays unchanged. A key
// holding null is found, and fails later on its kind.
const json* JsonReader::Find(const json& obj, std::string_view key, bool required) {
    if (obj.is_object()) {
        auto it = obj.find(key);
        if (it != obj.end()) return &*it;
    }
    if (required) AddFault(key, "is missing");
    return nullptr;
}

// The caller must already know that `v` is an integer. `out` may be written even when the range
// test fails, which is why Int passes a local and not its own target.
bool JsonReader::IntegerIn(const json& v, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    // A number above the signed range arrives unsigned; reading it as signed would wrap it.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(u);
    } else {
        out = v.get<std::int64_t>();
    }
    return out >= lo && out <= hi;
}

namespace {
std::string ShowNumber(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
}
}  // namespace

bool JsonReader::Float(const json& obj, std::string_view key, float& out, double lo, double hi, bool above) {
    const json* v = Find(obj, key, false);
    if (!v) return false;
    if (!v->is_number()) {
        AddFault(key, "is " + Show(*v) + ", not a number", ShowNumber(out));
        return false;
    }
    double d = v->get<double>();
    // The range is tested on the double, before narrowing: 1e39 is refused here and never reaches
    // the float cast. With lo 0 and `above` set, 0 itself is refused and the message shows the
    // range with an open "(".
    bool inside = std::isfinite(d) && (above ? d > lo : d >= lo) && d <= hi;
    if (!inside) {
        std::string range = std::isfinite(d) ? std::string(", outside ") + (above ? "(" : "[") +
                                                   ShowNumber(lo) + ", " + ShowNumber(hi) + "]"
                                             : ", not a finite number";
        AddFault(key, "is " + Show(*v) + range, ShowNumber(out));
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool JsonReader::RequiredFloat(const json& obj, std::string_view key, float& out, double lo, double hi,
                               bool above) {
    // This lookup exists to record the missing key. Returning at once keeps it to one fault, and
    // Float then deals with a value that is present.
    if (!Find(obj, key, true)) return false;
    return Float(obj, key, out, lo, hi, above);
}

bool JsonReader::Bool(const json& obj, std::string_view key, bool& out) {
    const json* v = Find(obj, key, false);
    if (!v) return false;
    if (!v->is_boolean()) {
        AddFault(key, "is " + Show(*v) + ", not true or false", out ? "true" : "false");
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool JsonReader::String(const json& obj, std::string_view key, std::string& out) {
    const json* v = Find(obj, key, false);
    if (!v) return false;
    if (!v->is_string()) {
        AddFault(key, "is " + Show(*v) + ", not a text", json(out).dump());
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool JsonReader::RequiredString(const json& obj, std::string_view key, std::string& out) {
    if (!Find(obj, key, true)) return false;
    return String(obj, key, out);
}

const json* JsonReader::Object(const json& obj, std::string_view key, bool required) {
    const json* v = Find(obj, key, required);
    if (v && !v->is_object()) {
        AddFault(key, "is " + Show(*v) + ", not an object");
        return nullptr;
    }
    return v;
}

const json* JsonReader::List(const json& obj, std::string_view key, bool required) {
    const json* v = Find(obj, key, required);
    if (v && !v->is_array()) {
        AddFault(key, "is " + Show(*v) + ", not a list");
        return nullptr;
    }
    return v;
}

void JsonReader::AddFault(std::string_view field, std::string why, std::string replacement) {
    // The full path is stored now, so the fault keeps its name after the scopes have ended.
    faults_.push_back({Path(field), std::move(why), std::move(replacement)});
}

std::string JsonReader::Summary(std::size_t shown) const {
    if (faults_.empty()) return {};
    std::string text = source_ + ": ";
    for (std::size_t i = 0; i < faults_.size() && i < shown; ++i) {
        const auto& f = faults_[i];
        if (i) text += "; ";
        text += f.field + " " + f.why;
        if (!f.replacement.empty()) text += ", replaced by " + f.replacement;
    }
    // With seven faults and the default of five shown, the text ends in "; and 2 more".
    if (faults_.size() > shown) text += "; and " + std::to_string(faults_.size() - shown) + " more";
    return text;
}

std::string JsonReader::Refusal() const {
    if (faults_.empty()) return {};
    std::string text = "'" + faults_.front().field + "' " + faults_.front().why;
    if (faults_.size() > 1) text += " (and " + std::to_string(faults_.size() - 1) + " more faults)";
    return text;
}

std::string JsonReader::Index(std::size_t i) {
    std::string step(1, '[');
    step.append(std::to_string(i)).append(1, ']');
    return step;
}

std::string JsonReader::Show(const json& value) {
    // dump would write a non-finite number as null, hiding what was wrong with it.
    if (value.is_number_float() && !std::isfinite(value.get<double>()))
        return ShowNumber(value.get<double>());
    if (value.is_object()) return "an object";
    if (value.is_array()) return "a list";
    // Invalid UTF-8 is replaced because the default handler would throw while a message is being
    // made. Texts over 40 bytes are cut to 37 plus three dots, so they end at exactly 40.
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

}  // namespace korvane::content
