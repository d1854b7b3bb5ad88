#pragma once
// A sound asset: its name and length. Sources share clips through shared pointers; the
// samples themselves come with the sound output, later.

#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    // A length that is negative or not a number is logged and taken as 0.
    static std::shared_ptr<const AudioClip> Create(std::string name, float lengthSeconds);

    AudioClip(std::string name, float lengthSeconds);
    const std::string& Name() const { return name_; }
    float Length() const { return length_; }

private:
    std::string name_;
    float length_;
};

}  // namespace engine
