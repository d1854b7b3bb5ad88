#pragma once
// Reading a rendered frame back and writing it as a PNG. The back buffer is read, before the
// swap: under Xvfb the front buffer reads black.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top down
    // The pixel at (x, y) from the top-left; black outside the picture.
    std::uint32_t At(int x, int y) const;
};

class Screenshot {
public:
    // The current GL context's back buffer.
    static Pixels ReadBackBuffer(int width, int height);
    // False, with a log line, when the file cannot be written.
    static bool WritePng(const std::string& file, const Pixels& pixels);
};

}  // namespace engine
