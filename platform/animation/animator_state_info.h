#pragma once
// What an animator layer is playing: the state's name, how far through it is and how long
// one cycle lasts.

#include <string>
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    std::string name;  // empty when the layer plays nothing
    std::string layerName;
    // Cycles played: the fraction is the position in the cycle; a state that does not loop
    // goes on counting past 1.
    float normalizedTime = 0;
    float length = 0;  // seconds of one cycle at speed 1
    float speed = 1;
    bool loop = false;

    // The state's own name or "Layer.State".
    bool IsName(std::string_view n) const {
        if (name.empty()) return false;
        if (n == name) return true;
        return n.size() == layerName.size() + 1 + name.size() && n.starts_with(layerName) &&
               n[layerName.size()] == '.' && n.ends_with(name);
    }
};

}  // namespace engine
