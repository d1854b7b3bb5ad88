/*
 * Turns the layout's JSON into a CoverPathLayout, and that into scene objects. Layout reads the
 * asset folder's file and hands its text to Parse, which fills the result or empties it on a
 * fault; Build then places it on the map, whose ground height replaces the zero heights Parse
 * leaves. A path without points means no path, so a broken section and an absent one both end with
 * nothing built.
 */
#include "content/cover_path.h"

#include <nlohmann/json.hpp>

#include "content/assets.h"
#include "content/cover_path_trigger.h"
#include "content/json_fields.h"
#include "content/level_map.h"
#include "content/looks.h"
#include "content/player_prefab.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "player/cover_point.h"

namespace korvane::content {

namespace {

using engine::GameObject;
using engine::Vector3;

// Stops at the first field that fails, and Parse then reports f.error. p may be half filled by
// that time, so the caller must drop it.
bool ReadPoint(JsonFields& f, const nlohmann::json& j, CoverPathPoint& p) {
    float x = 0, z = 0;
    if (!f.Text(j, "name", p.name) || !f.Number(j, "priority", p.priority) || !f.Point(j, "at", x, z))
        return false;
    p.position = {x, 0, z};
    if (!f.Point(j, "left", x, z)) return false;
    p.left = {x, 0, z};
    if (!f.Point(j, "right", x, z)) return false;
    p.right = {x, 0, z};
    return f.Number(j, "yaw", p.yaw, false) && f.Flag(j, "jump", p.jump) &&
           f.Flag(j, "slideOffset", p.slideOffset);
}

Vector3 OnGround(const LevelLayout& map, Vector3 at) {
    return {at.x, map.GroundHeight(at.x, at.z), at.z};
}

}  // namespace

bool CoverPath::Parse(const std::string& text, CoverPathLayout& out, std::string& error) {
    out = {};
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    auto section = doc.find("coverPath");
    // A missing section succeeds with the layout emptied above, unlike a present but broken one,
    // which goes through fail.
    if (section == doc.end()) return true;
    JsonFields f;
    // Empties out again, so that a fault in a late point can't leave a path made of the earlier
    // ones.
    auto fail = [&](const std::string& what) {
        error = "coverPath: " + what;
        out = {};
        return false;
    };
    if (!section->is_object()) return fail("not an object");
    auto trigger = section->find("trigger");
    if (trigger == section->end() || !trigger->is_object()) return fail("'trigger' is missing");
    float x = 0, z = 0, w = 0, d = 0;
    if (!f.Point(*trigger, "at", x, z) || !f.Point(*trigger, "size", w, d)) return fail(f.error);
    if (w <= 0 || d <= 0) return fail("the trigger's size is not positive");
    out.trigger = {x, 0, z};
    // The file gives only width and depth; the height is fixed at 3, so a size of 4 by 5 becomes
    // {4, 3, 5}.
    out.triggerSize = {w, 3, d};
    const auto* points = f.List(*section, "points");
    if (!points) return fail(f.error.empty() ? "'points' is missing" : f.error);
    for (const auto& j : *points) {
        CoverPathPoint p;
        if (!j.is_object() || !ReadPoint(f, j, p))
            return fail(f.error.empty() ? "a point is not an object" : f.error);
        out.points.push_back(p);
    }
    return true;
}

const CoverPathLayout& CoverPath::Layout() {
    static bool read = false;
    static CoverPathLayout layout;
    if (read) return layout;
    // Set before reading, so a failed read is not tried again: later calls get the empty layout
    // without a second log line.
    read = true;
    const std::string path = Assets::DefaultFolder() + "/levels/gameplay.json";
    std::string text, error;
    if (!ReadAssetText(path, text, error) || !Parse(text, layout, error))
        engine::Log::Error(path + ": " + error + "; the level has no cover path");
    return layout;
}

void CoverPath::Build(const CoverPathLayout& path, const LevelLayout& map) {
    if (path.points.empty()) return;
    // Everything wakes once the whole path exists, with its sizes set.
    engine::BuildScope scope;
    auto& root = GameObject::Create("CoverPath");
    auto& start = GameObject::Create("CoverPathTrigger", &root.transform);
    start.layer = Layers::DoorsAndDeadlyZones;
    // The box is raised by half its height so that it stands on the ground: with height 3 its
    // centre is 1.5 up. The model below is lowered by the same 1.5 to lie flat on the ground.
    start.transform.SetPosition(OnGround(map, path.trigger) + Vector3{0, path.triggerSize.y * 0.5f, 0});
    auto& box = start.AddComponent<engine::BoxCollider>();
    box.size = path.triggerSize;
    box.isTrigger = true;
    AddModel(start.transform, Look::CoverPathStart, engine::PrimitiveType::Box,
             {0, -path.triggerSize.y * 0.5f, 0}, {path.triggerSize.x, 0.05f, path.triggerSize.z});
    start.AddComponent<CoverPathTrigger>();

    for (const auto& p : path.points) {
        auto& go = GameObject::Create(p.name, &root.transform);
        go.transform.SetPosition(OnGround(map, p.position));
        go.transform.SetRotation(engine::Quaternion::AngleAxis(p.yaw, Vector3::Up()));
        AddModel(go.transform, Look::CoverMarker, engine::PrimitiveType::Cylinder, {0, 0.02f, 0},
                 {0.6f, 0.02f, 0.6f});
        auto& point = go.AddComponent<Korvane::Player::CoverPoint>();
        point.prorityIndex = p.priority;
        point.isSlideOffset = p.slideOffset;
        point.mainCover.isJump = p.jump;
        auto side = [&](const char* name, Vector3 at, Korvane::Player::CoverPoint::Cover& cover) {
            auto& s = GameObject::Create(p.name + name, &go.transform);
            // The side positions are places on the map, not offsets from the point, and each looks
            // up its own ground height, so a side may stand higher or lower than the middle.
            s.transform.SetPosition(OnGround(map, at));
            s.transform.SetRotation(go.transform.Rotation());
            AddModel(s.transform, Look::CoverMarker, engine::PrimitiveType::Cylinder, {0, 0.02f, 0},
                     {0.3f, 0.02f, 0.3f});
            cover.myTransform = &s.transform;
            cover.isJump = p.jump;
        };
        side("Left", p.left, point.leftCover);
        side("Right", p.right, point.rightCover);
    }
}

}  // namespace korvane::content
