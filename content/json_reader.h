#pragma once
// Reads the game's JSON files (data assets and the profile save) through checked fields. A value
// of the wrong kind, outside its target type or its allowed range, or not finite, is refused and
// kept as a fault with its field's path and the value that stands in for it, so that a file's
// faults are reported together in one line.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace korvane::content {

class JsonReader {
public:
    struct Fault {
        std::string field;        // path inside the file, e.g. "minMap.mm_Items[2].Size"
        std::string why;          // what is wrong with the value found there
        std::string replacement;  // what stands in for it (empty when the file is refused)
    };

    // Reads and parses a whole file; false with a message naming the file.
    static bool ParseFile(const std::string& path, nlohmann::json& out, std::string& error);

    explicit JsonReader(std::string source) : source_(std::move(source)) {}

    // The field names of faults recorded while a Scope lives are prefixed with its path.
    class Scope {
    public:
        Scope(JsonReader& reader, std::string_view name);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        JsonReader& reader_;
        std::size_t previous_;
    };

    // Each reads obj[key] into `out` when the key is present and its value valid, and returns
    // true. A present but invalid value is a fault and leaves `out` alone; a missing key is a
    // fault only for the Required forms. Integer ranges are inclusive.
    template <class T>
    bool Int(const nlohmann::json& obj, std::string_view key, T& out, T lo = std::numeric_limits<T>::lowest(),
             T hi = std::numeric_limits<T>::max());
    template <class T>
    bool RequiredInt(const nlohmann::json& obj, std::string_view key, T& out,
                     T lo = std::numeric_limits<T>::lowest(), T hi = std::numeric_limits<T>::max());
    // Finite numbers inside the float type and within [lo, hi]; `above` makes lo exclusive.
    bool Float(const nlohmann::json& obj, std::string_view key, float& out,
               double lo = std::numeric_limits<float>::lowest(),
               double hi = std::numeric_limits<float>::max(), bool above = false);
    bool RequiredFloat(const nlohmann::json& obj, std::string_view key, float& out,
                       double lo = std::numeric_limits<float>::lowest(),
                       double hi = std::numeric_limits<float>::max(), bool above = false);
    bool Bool(const nlohmann::json& obj, std::string_view key, bool& out);
    bool String(const nlohmann::json& obj, std::string_view key, std::string& out);
    bool RequiredString(const nlohmann::json& obj, std::string_view key, std::string& out);
    // The member when it is an object (or a list); a fault and none when it is something else,
    // or when it is missing and required.
    const nlohmann::json* Object(const nlohmann::json& obj, std::string_view key, bool required = false);
    const nlohmann::json* List(const nlohmann::json& obj, std::string_view key, bool required = false);

    // A fault at the field, under the current scope ("" is the scope itself).
    void AddFault(std::string_view field, std::string why, std::string replacement = {});
    bool Ok() const { return faults_.empty(); }
    const std::vector<Fault>& Faults() const { return faults_; }
    // "<source>: <field> <why>[, replaced by <r>]; ... and N more"; empty when there is none.
    std::string Summary(std::size_t shown = 5) const;
    // Why a file that must be whole is refused: its first fault, and how many more there are.
    std::string Refusal() const;

    // "[i]", the path step of a list entry.
    static std::string Index(std::size_t i);
    // A short, log-safe rendering of a value for messages.
    static std::string Show(const nlohmann::json& value);

private:
    std::string Path(std::string_view key) const;
    const nlohmann::json* Find(const nlohmann::json& obj, std::string_view key, bool required);
    static bool IntegerIn(const nlohmann::json& v, std::int64_t lo, std::int64_t hi, std::int64_t& out);

    std::string source_;
    std::string prefix_;
    std::vector<Fault> faults_;
};

template <class T>
bool JsonReader::Int(const nlohmann::json& obj, std::string_view key, T& out, T lo, T hi) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    static_assert(sizeof(T) < sizeof(std::int64_t) || std::is_signed_v<T>, "64-bit unsigned is not read");
    const nlohmann::json* v = Find(obj, key, false);
    if (!v) return false;
    std::int64_t n = 0;
    if (!v->is_number_integer()) {
        AddFault(key, "is " + Show(*v) + ", not an integer", std::to_string(out));
        return false;
    }
    if (!IntegerIn(*v, static_cast<std::int64_t>(lo), static_cast<std::int64_t>(hi), n)) {
        AddFault(key, "is " + Show(*v) + ", outside " + std::to_string(lo) + ".." + std::to_string(hi),
                 std::to_string(out));
        return false;
    }
    out = static_cast<T>(n);
    return true;
}

template <class T>
bool JsonReader::RequiredInt(const nlohmann::json& obj, std::string_view key, T& out, T lo, T hi) {
    if (!Find(obj, key, true)) return false;
    return Int(obj, key, out, lo, hi);
}

}  // namespace korvane::content
