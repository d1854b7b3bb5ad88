#pragma once
// Reads the fields of a map or kind asset from parsed JSON without throwing: each read checks
// the field's kind and keeps the first fault, named after the field, for the error message.

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace korvane::content {

// The whole file; false with the fault when it cannot be read.
inline bool ReadAssetText(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "the file is missing or cannot be read";
        return false;
    }
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

class JsonFields {
public:
    std::string error;  // the first fault found, or empty

    bool Fail(const std::string& what) {
        if (error.empty()) error = what;
        return false;
    }
    bool Number(const nlohmann::json& j, const char* key, float& out, bool required = true) {
        auto it = j.find(key);
        if (it == j.end()) return !required || Fail(std::string("'") + key + "' is missing");
        if (!it->is_number() || !std::isfinite(it->get<double>()))
            return Fail(std::string("'") + key + "' is not a number");
        out = it->get<float>();
        return true;
    }
    bool Integer(const nlohmann::json& j, const char* key, int& out, bool required = true) {
        auto it = j.find(key);
        if (it == j.end()) return !required || Fail(std::string("'") + key + "' is missing");
        if (!it->is_number_integer()) return Fail(std::string("'") + key + "' is not a whole number");
        out = it->get<int>();
        return true;
    }
    bool Flag(const nlohmann::json& j, const char* key, bool& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_boolean()) return Fail(std::string("'") + key + "' is not true or false");
        out = it->get<bool>();
        return true;
    }
    bool Text(const nlohmann::json& j, const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string())
            return Fail(std::string("'") + key + "' is missing or not text");
        out = it->get<std::string>();
        return true;
    }
    // [x, z] on the map.
    bool Point(const nlohmann::json& j, float& x, float& z) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number() ||
            !std::isfinite(j[0].get<double>()) || !std::isfinite(j[1].get<double>()))
            return Fail("a point is not [x, z]");
        x = j[0].get<float>();
        z = j[1].get<float>();
        return true;
    }
    bool Point(const nlohmann::json& j, const char* key, float& x, float& z) {
        auto it = j.find(key);
        if (it == j.end()) return Fail(std::string("'") + key + "' is missing");
        return Point(*it, x, z);
    }
    // The list under the key; none when it is absent (or, with a fault, not a list).
    const nlohmann::json* List(const nlohmann::json& j, const char* key) {
        auto it = j.find(key);
        if (it == j.end()) return nullptr;
        if (!it->is_array()) {
            Fail(std::string("'") + key + "' is not a list");
            return nullptr;
        }
        return &*it;
    }
};

}  // namespace korvane::content
