#pragma once
// The cover-path section of a map layout: the trigger where the path starts and its cover
// points, each with its middle and two side positions. Read from the layout's "coverPath"
// entry and built into the level as CoverPoints on the ground and a trigger box.

#include <string>
#include <vector>

#include "platform/runtime/math.h"

namespace korvane::content {

struct LevelLayout;

struct CoverPathPoint {
    std::string name;
    float priority = 0;  // the point's place on the path
    engine::Vector3 position, left, right;
    float yaw = 0;  // degrees; the way the point faces, and a jump over it leaves
    bool jump = true;
    bool slideOffset = true;
};

struct CoverPathLayout {
    engine::Vector3 trigger;  // on the ground
    engine::Vector3 triggerSize{6, 3, 6};
    std::vector<CoverPathPoint> points;
};

class CoverPath {
public:
    // The "coverPath" entry of a layout file; a file without one has no path (true, no
    // points). False with a message naming the fault.
    static bool Parse(const std::string& text, CoverPathLayout& out, std::string& error);
    // The path of the asset folder's map, read once; a broken section is logged and dropped.
    static const CoverPathLayout& Layout();
    // Builds the trigger and the points into the active scene, standing on the map's ground.
    static void Build(const CoverPathLayout& path, const LevelLayout& map);
};

}  // namespace korvane::content
