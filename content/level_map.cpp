/*
 * Turns the level's JSON into a layout, builds the scene from it and supplies the nav mesh the
 * soldiers walk on. Layout parses the file on first use and keeps the result in State until Reset,
 * falling back to a flat field when the file is bad. Build then creates the objects, loads or
 * bakes the nav mesh, and places the soldiers last. GroundMesh and ForEachPiece feed both the
 * scene and the bake, which keeps what soldiers walk on in step with what they collide with.
 */
#include "content/level_map.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ai/cover_point.h"
#include "ai/shadow_object.h"
#include "ai/waves_handler.h"
#include "content/assets.h"
#include "content/json_fields.h"
#include "content/looks.h"
#include "content/player_prefab.h"
#include "content/soldier_prefab.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/runtime/log.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/scene.h"

namespace korvane::content {

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using nlohmann::json;

// Bumped whenever the bake or its file format changes, so old copies are not read.
constexpr const char* kBakeVersion = "navmesh-1";
// In metres. These sizes shape the baked pieces but are not part of the cache key, so changing one
// calls for a new kBakeVersion too; otherwise an old bake with the former walls would still be
// loaded.
constexpr float kDoorWidth = 2.0f, kDoorHeight = 2.6f, kWallThickness = 0.3f;

// Passing an earlier result as `h` continues that hash, which is how CacheKey joins the settings
// to the map's content. Bytes are taken as unsigned so that those above 127 hash alike whether or
// not plain char is signed.
std::uint64_t Fnv(std::string_view bytes, std::uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The numbers are cast to AI::Behaviour in Build, so they must follow that enum. -1 marks an
// unknown name, which Parse turns into a fault.
int BehaviourOf(const std::string& name) {
    if (name == "AggressiveAttack") return 1;
    if (name == "CoverAttack") return 2;
    return name == "StationaryAttack" ? 0 : -1;
}

// Every solid piece of the map but the ground, as the physics and the nav mesh both see it.
struct Piece {
    std::string name;
    const char* group;
    Look look;
    Vector3 center, size;
    Quaternion rotation;
    bool walkable;
};

// Turns a box's local Z axis toward `to`: a segment running along +X gives 90 degrees, one along
// +Z gives 0. Height differences are ignored, so pieces stay level even when their ends lie at
// different heights.
Quaternion Yaw(Vector3 from, Vector3 to) {
    Vector3 d = to - from;
    return Quaternion::Euler(0, std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg, 0);
}

// Piece names are numbered from 1 in layout order within their group, so inserting an entry in the
// map file renames those after it.
void ForEachPiece(const LevelLayout& layout, const std::function<void(const Piece&)>& emit) {
    int n = 0;
    for (const auto& s : layout.streets) {
        Vector3 mid = (s.from + s.to) * 0.5f;
        float length = Vector3::Distance(s.from, s.to);
        // The box reaches from 0.25 m below the midpoint's ground to 0.05 m above it, so the
        // street shows over the terrain. Adding the width to the length carries it half a width
        // past each end, which fills the corner where two streets meet.
        emit({"Street" + std::to_string(++n),
              "Streets",
              Look::Street,
              mid + Vector3{0, -0.1f, 0},
              {s.width, 0.3f, length + s.width},
              Yaw(s.from, s.to),
              true});
    }
    // The box runs from 0.6 m below the ground to exactly the authored height: a 2.5 m wall is 3.1
    // m tall with its centre at 0.95. The added thickness closes the corners between joined
    // segments.
    auto segments = [&](const std::vector<LevelSegment>& list, const char* group, Look look,
                        const char* prefix) {
        int i = 0;
        for (const auto& s : list) {
            Vector3 mid = (s.from + s.to) * 0.5f;
            float length = Vector3::Distance(s.from, s.to);
            // Sunk a little so that a slope never opens a gap under it.
            emit({prefix + std::to_string(++i),
                  group,
                  look,
                  mid + Vector3{0, s.height * 0.5f - 0.3f, 0},
                  {s.thickness, s.height + 0.6f, length + s.thickness},
                  Yaw(s.from, s.to),
                  false});
        }
    };
    segments(layout.walls, "Walls", Look::GardenWall, "Wall");
    segments(layout.fences, "Fences", Look::Fence, "Fence");
    for (const auto& b : layout.buildings) {
        const Vector3 c = b.position;
        const float w = b.width, d = b.depth, h = b.height;
        // One side along X (north/south) or Z (east/west), with its doorway when it has one.
        auto side = [&](const char* which, Vector3 center, bool alongX, float length) {
            const bool door = b.door == which;
            // Every side is authored with its length along local Z, so the north and south walls
            // are turned a quarter to lie along X. `axis` is that same direction in the world and
            // places the parts beside a doorway.
            Quaternion rot = alongX ? Quaternion::Euler(0, 90, 0) : Quaternion{};
            Vector3 axis = alongX ? Vector3::Right() : Vector3::Forward();
            if (!door) {
                emit({b.name + "_" + which,
                      "Buildings",
                      Look::BuildingWall,
                      center + Vector3{0, h * 0.5f - 0.3f, 0},
                      {kWallThickness, h + 0.6f, length},
                      rot,
                      false});
                return;
            }
            // The wall is split evenly around a centred doorway. On an 8 m side each part is 3 m
            // long with its centre 2.5 m from the middle, which leaves the gap from -1 to 1 m
            // open.
            float piece = (length - kDoorWidth) * 0.5f;
            for (int sgn : {-1, 1}) {
                Vector3 at = center + axis * (static_cast<float>(sgn) * (kDoorWidth + piece) * 0.5f);
                emit({b.name + "_" + which + (sgn < 0 ? "A" : "B"),
                      "Buildings",
                      Look::BuildingWall,
                      at + Vector3{0, h * 0.5f - 0.3f, 0},
                      {kWallThickness, h + 0.6f, piece},
                      rot,
                      false});
            }
            // Fills the wall above the opening, from kDoorHeight up to the building's height.
            // Parse demands at least 0.2 m there, which keeps this size positive.
            emit({b.name + "_" + which + "Lintel",
                  "Buildings",
                  Look::BuildingWall,
                  center + Vector3{0, (h + kDoorHeight) * 0.5f, 0},
                  {kWallThickness, h - kDoorHeight, kDoorWidth},
                  rot,
                  false});
        };
        side("north", c + Vector3{0, 0, d * 0.5f}, true, w);
        side("south", c + Vector3{0, 0, -d * 0.5f}, true, w);
        side("east", c + Vector3{w * 0.5f, 0, 0}, false, d);
        side("west", c + Vector3{-w * 0.5f, 0, 0}, false, d);
        // Rests on the wall tops and overhangs them by 0.15 m on each side. It is not walkable, so
        // the bake gives soldiers no floor up there.
        emit({b.name + "_roof",
              "Buildings",
              Look::Roof,
              c + Vector3{0, h + 0.15f, 0},
              {w + 0.3f, 0.3f, d + 0.3f},
              {},
              false});
    }
    int k = 0;
    for (const auto& at : layout.crates)
        emit({"Crate" + std::to_string(++k),
              "Crates",
              Look::Crate,
              at + Vector3{0, 0.7f, 0},
              {1.4f, 1.4f, 1.4f},
              {},
              false});
}

// Builds a square grid centred on the origin, with heights sampled at the vertices. The bake, the
// visible model and the collider all take this same mesh.
void GroundMesh(const LevelLayout& layout, std::vector<Vector3>& vertices, std::vector<int>& indices) {
    // Rounded up, so cells are never larger than the authored spacing, and the step is then
    // stretched to end exactly on the border. An extent of 100 with a spacing of 30 gives 7 cells
    // of about 28.6 m.
    const int cells = std::max(1, static_cast<int>(std::ceil(2 * layout.extent / layout.spacing)));
    const float step = 2 * layout.extent / static_cast<float>(cells);
    vertices.clear();
    indices.clear();
    for (int iz = 0; iz <= cells; ++iz)
        for (int ix = 0; ix <= cells; ++ix) {
            float x = -layout.extent + step * static_cast<float>(ix),
                  z = -layout.extent + step * static_cast<float>(iz);
            vertices.push_back({x, layout.GroundHeight(x, z), z});
        }
    // Rows hold cells + 1 vertices, one more than the cells they bound; the index has to follow
    // the order of the loops above, X fastest.
    auto at = [cells](int ix, int iz) { return iz * (cells + 1) + ix; };
    // Clockwise seen from above, so the faces look up.
    for (int iz = 0; iz < cells; ++iz)
        for (int ix = 0; ix < cells; ++ix) {
            indices.insert(indices.end(), {at(ix, iz), at(ix, iz + 1), at(ix + 1, iz)});
            indices.insert(indices.end(), {at(ix + 1, iz), at(ix, iz + 1), at(ix + 1, iz + 1)});
        }
}

LevelLayout FlatField() {
    LevelLayout flat;
    flat.name = "Gameplay";
    flat.extent = 100;
    flat.spacing = 50;
    return flat;
}

// `read` is set even when loading failed, so the flat field stands until Reset and the error is
// logged once.
struct MapState {
    bool read = false;
    LevelLayout layout;
    std::map<std::uint64_t, std::vector<unsigned char>> baked;  // by cache key, for this run
};
MapState& State() {
    static MapState s;
    return s;
}

// Names a bake by everything it is keyed on: version, settings and the map text. A changed agent
// radius or a single edited character in the map gives another key, and with it a new bake. A new
// build setting that affects the result has to be added to this string.
std::uint64_t CacheKey(const LevelLayout& layout) {
    const auto s = LevelMap::NavSettings();
    char settings[160];
    std::snprintf(settings, sizeof settings, "%s|%g|%g|%g|%g|%g|%g|%d", kBakeVersion,
                  static_cast<double>(s.agentRadius), static_cast<double>(s.agentHeight),
                  static_cast<double>(s.maxClimb), static_cast<double>(s.maxSlope),
                  static_cast<double>(s.cellSize), static_cast<double>(s.cellHeight), s.tileSize);
    return Fnv(settings, layout.contentHash);
}

}  // namespace

// Overlapping hills add up. Each eases smoothly from full height at its centre to nothing at its
// radius: with radius 20 and height 4, a point 10 m away has t = 0.5 and gains 2 m. The radius
// test comes before the division, so a hill of zero radius is skipped.
float LevelLayout::GroundHeight(float x, float z) const {
    float h = 0;
    for (const auto& hill : hills) {
        float d = std::hypot(x - hill.x, z - hill.z);
        if (d >= hill.radius || hill.radius <= 0) continue;
        float t = 1 - d / hill.radius;
        h += hill.height * t * t * (3 - 2 * t);
    }
    return h;
}

// `out` is written only on success. Faults do not stop the reading: JsonFields keeps the first one
// and it is tested once at the end, so values left over from a failed read never leave this
// function.
bool LevelMap::Parse(const std::string& text, LevelLayout& out, std::string& error) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not valid JSON";
        return false;
    }
    JsonFields p;
    LevelLayout l;
    // Hashes the raw text, so even a change of spacing or layout in the file leads to a new bake.
    l.contentHash = Fnv(text);
    p.Text(j, "name", l.name);
    p.Number(j, "extent", l.extent);
    if (l.extent < 10 || l.extent > 5000) p.Fail("'extent' is out of range (10 to 5000 m)");
    // The hills must be complete before anything is placed, because each later position takes its
    // height from them through `ground`.
    if (auto g = j.find("ground"); g != j.end() && g->is_object()) {
        p.Number(*g, "spacing", l.spacing);
        if (l.spacing < 1) p.Fail("'spacing' is below 1 m");
        if (const json* hills = p.List(*g, "hills"))
            for (const auto& h : *hills) {
                LevelHill hill;
                p.Point(h, "at", hill.x, hill.z);
                p.Number(h, "radius", hill.radius);
                p.Number(h, "height", hill.height);
                l.hills.push_back(hill);
            }
    } else {
        p.Fail("'ground' is missing");
    }
    auto ground = [&l](float x, float z) { return Vector3{x, l.GroundHeight(x, z), z}; };
    float x = 0, z = 0;
    if (p.Point(j, "playerStart", x, z)) l.playerStart = ground(x, z);
    // `height` and `thickness` are defaults for the kind of segment. The file may override the
    // height and give a width, but the thickness always comes from the call.
    auto segments = [&](const char* key, std::vector<LevelSegment>& into, float height, float thickness) {
        if (const json* list = p.List(j, key))
            for (const auto& s : *list) {
                LevelSegment seg;
                seg.height = height;
                seg.thickness = thickness;
                float ax = 0, az = 0, bx = 0, bz = 0;
                p.Point(s, "from", ax, az);
                p.Point(s, "to", bx, bz);
                p.Number(s, "height", seg.height, false);
                p.Number(s, "width", seg.width, false);
                seg.from = ground(ax, az);
                seg.to = ground(bx, bz);
                into.push_back(seg);
            }
    };
    segments("streets", l.streets, 0.3f, 0);
    segments("walls", l.walls, 2.5f, 0.4f);
    segments("fences", l.fences, 1.2f, 0.1f);
    if (const json* list = p.List(j, "buildings"))
        for (const auto& b : *list) {
            LevelBuilding building;
            p.Text(b, "name", building.name);
            p.Point(b, "at", x, z);
            building.position = ground(x, z);
            // Optional, read as [width, depth]; without it the building keeps its default
            // footprint, which must pass the same size test below.
            if (auto size = b.find("size"); size != b.end()) p.Point(*size, building.width, building.depth);
            p.Number(b, "height", building.height);
            p.Text(b, "door", building.door);
            // The limits are 3 m for each side and 2.8 m for the height. At those values a doorway
            // still has 0.5 m of wall on either hand and a 0.2 m lintel, so ForEachPiece never
            // emits a box of zero or negative size.
            if (building.width < kDoorWidth + 1 || building.depth < kDoorWidth + 1 ||
                building.height < kDoorHeight + 0.2f)
                p.Fail("building '" + building.name + "' is too small for its doorway");
            l.buildings.push_back(building);
        }
    if (const json* list = p.List(j, "crates"))
        for (const auto& c : *list)
            if (p.Point(c, "at", x, z)) l.crates.push_back(ground(x, z));
    if (const json* list = p.List(j, "cover"))
        for (const auto& c : *list) {
            LevelPlace place{"Cover", "", {}, {}};
            p.Text(c, "name", place.name);
            if (p.Point(c, "at", x, z)) place.position = ground(x, z);
            l.cover.push_back(place);
        }
    if (const json* list = p.List(j, "waves"))
        for (const auto& w : *list) {
            // Limits that are absent keep the struct's defaults; zero is accepted and only
            // negative values are refused. Spawns are bare [x, z] pairs, unlike the other lists,
            // whose entries are objects with an "at" point.
            LevelWaves waves;
            p.Text(w, "name", waves.name);
            if (p.Point(w, "at", x, z)) waves.position = ground(x, z);
            p.Integer(w, "maxEnemy", waves.maxEnemy, false);
            p.Integer(w, "maximumInWave", waves.maximumInWave, false);
            p.Number(w, "spawnPlayerDistance", waves.spawnPlayerDistance, false);
            if (waves.maxEnemy < 0 || waves.maximumInWave < 0 || waves.spawnPlayerDistance < 0)
                p.Fail("waves '" + waves.name + "' have a negative limit");
            if (const json* spawns = p.List(w, "spawns"))
                for (const auto& s : *spawns)
                    if (p.Point(s, x, z)) waves.spawns.push_back(ground(x, z));
            l.waves.push_back(waves);
        }
    if (const json* list = p.List(j, "soldiers"))
        for (const auto& s : *list) {
            LevelSoldier soldier;
            std::string behaviour;
            p.Text(s, "name", soldier.name);
            p.Text(s, "template", soldier.kind);
            p.Text(s, "behaviour", behaviour);
            soldier.behaviour = BehaviourOf(behaviour);
            // Refused here so that Build can cast the number without checking it again. The
            // template name is not checked at this stage; Build looks it up and leaves out a
            // soldier whose template is unknown.
            if (soldier.behaviour < 0)
                p.Fail("soldier '" + soldier.name + "' has no such behaviour: " + behaviour);
            if (p.Point(s, "at", x, z)) soldier.position = ground(x, z);
            p.Number(s, "yaw", soldier.yaw, false);
            l.soldiers.push_back(soldier);
        }
    if (const json* list = p.List(j, "places"))
        for (const auto& s : *list) {
            LevelPlace place;
            p.Text(s, "kind", place.kind);
            p.Text(s, "name", place.name);
            if (p.Point(s, "at", x, z)) place.position = ground(x, z);
            if (auto size = s.find("size"); size != s.end()) {
                // Checked by hand, as the shared point reader takes only pairs.
                if (!size->is_array() || size->size() != 3 || !(*size)[0].is_number() ||
                    !(*size)[1].is_number() || !(*size)[2].is_number())
                    p.Fail("place '" + place.name + "' has a size that is not [x, y, z]");
                else
                    place.size = {(*size)[0].get<float>(), (*size)[1].get<float>(), (*size)[2].get<float>()};
            }
            l.places.push_back(place);
        }
    // Listed among the places as well, so the start can be found by kind or name like any other
    // place.
    l.places.push_back({"PlayerStart", "PlayerStart", l.playerStart, {}});
    if (!p.error.empty()) {
        error = p.error;
        return false;
    }
    out = std::move(l);
    return true;
}

// The returned reference is to shared state: it stays bound to the same object, but its contents
// are emptied by Reset and filled again by the next call.
const LevelLayout& LevelMap::Layout() {
    MapState& s = State();
    if (s.read) return s.layout;
    s.read = true;
    const std::string path = Assets::DefaultFolder() + "/levels/gameplay.json";
    std::string text, error;
    if (!ReadAssetText(path, text, error) || !Parse(text, s.layout, error)) {
        engine::Log::Error(path + ": " + error + "; the level is a flat field");
        // Parse leaves the layout untouched when it fails, and the whole of it is replaced here.
        // The start is added by hand because only a successful Parse lists it.
        s.layout = FlatField();
        s.layout.places.push_back({"PlayerStart", "PlayerStart", {}, {}});
    }
    return s.layout;
}

// Lets the next Layout call read the file again. Nav mesh files on disk and objects already in the
// scene stay. Pointers handed out by Place are no longer valid after this.
void LevelMap::Reset() {
    State().read = false;
    State().layout = {};
    State().baked.clear();
}

// Used for the bake, for loading and for the cache key alike, so a value changed here reaches all
// three and old bakes are passed over.
engine::NavMeshBuildSettings LevelMap::NavSettings() {
    engine::NavMeshBuildSettings s;
    s.agentRadius = 0.4f;
    s.agentHeight = 1.8f;
    s.maxClimb = 0.4f;
    s.cellSize = 0.3f;
    s.cellHeight = 0.2f;
    return s;
}

// The ground goes in first, then each piece as a box with its own walkable flag, so walls and
// roofs shape the mesh without becoming floor.
std::vector<engine::NavMeshBuildSource> LevelMap::NavSources(const LevelLayout& layout) {
    std::vector<engine::NavMeshBuildSource> sources;
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    GroundMesh(layout, vertices, indices);
    sources.push_back(engine::NavMeshBuildSource::Mesh(std::move(vertices), std::move(indices)));
    ForEachPiece(layout, [&](const Piece& piece) {
        sources.push_back(
            engine::NavMeshBuildSource::Box(piece.center, piece.size, piece.rotation, piece.walkable));
    });
    return sources;
}

std::string LevelMap::NavCachePath(const LevelLayout& layout) {
    // Sixteen hex digits, zero-padded, and the terminator.
    char key[17];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(CacheKey(layout)));
    return engine::Paths::DataDirectory() + "/navmesh/" + layout.name + "-" + key + ".bin";
}

// Tries the cheapest source first: a copy kept in memory, then the file from an earlier run, then
// a full bake. A copy that fails to load falls through to the next source. False is returned only
// when the bake itself fails, and nothing is stored in that case.
bool LevelMap::LoadNavMesh(const LevelLayout& layout) {
    MapState& s = State();
    const std::uint64_t key = CacheKey(layout);
    if (auto it = s.baked.find(key); it != s.baked.end() && engine::NavMesh::Load(it->second, NavSettings()))
        return true;
    const std::string path = NavCachePath(layout);
    if (std::ifstream in{path, std::ios::binary}) {
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        if (engine::NavMesh::Load(bytes, NavSettings())) {
            s.baked[key] = std::move(bytes);
            return true;
        }
        engine::Log::Error(path + ": the kept nav mesh cannot be read; baking it again");
    }
    if (!engine::NavMesh::Build(NavSources(layout), NavSettings())) return false;
    // Taken from the mesh that Build has just made active, so no other mesh may be loaded between
    // the two calls.
    std::vector<unsigned char> bytes = engine::NavMesh::Save();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Written aside and renamed, so a run cut short never leaves half a mesh behind.
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            engine::Log::Error(partial +
                               ": the baked nav mesh could not be written; it is baked again next run");
    }
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        engine::Log::Error(path + ": the baked nav mesh could not be kept: " + ec.message());
    } else {
        // Copies baked for earlier versions of the layout are never read again.
        const std::string prefix = layout.name + "-";
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(path).parent_path(), ec)) {
            const std::string name = entry.path().filename().string();
            if (entry.path() != path && name.starts_with(prefix) && name.ends_with(".bin"))
                std::filesystem::remove(entry.path(), ec);
        }
    }
    // Kept even when the file could not be stored, so later loads in this run need no new bake.
    s.baked[key] = std::move(bytes);
    return true;
}

// Creates everything under one "Map" object. It does not clear an earlier map, so calling it twice
// gives two sets of objects.
void LevelMap::Build(const LevelLayout& layout) {
    auto& map = GameObject::Create("Map");
    auto& ground = GameObject::Create("Ground", &map.transform);
    {
        std::vector<Vector3> vertices;
        std::vector<int> indices;
        GroundMesh(layout, vertices, indices);
        auto& source = ground.AddComponent<engine::NavMeshSource>();
        source.shape = engine::NavMeshBuildSource::Shape::Mesh;
        source.vertices = vertices;
        source.indices = indices;
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->vertices = vertices;
        mesh->triangles.assign(indices.begin(), indices.end());
        mesh->RecalculateNormals();
        auto& model = GameObject::Create("GroundModel", &ground.transform);
        auto& renderer = model.AddComponent<engine::MeshRenderer>();
        renderer.SetMesh(std::move(mesh));
        renderer.material.color = ColorOf(Look::Ground);
        // The collider comes last because it takes the vectors by move; the nav mesh source and
        // the visible mesh have copied them by then.
        ground.AddComponent<engine::MeshCollider>().SetMesh(std::move(vertices), std::move(indices));
    }
    std::map<std::string, engine::Transform*> groups;
    // Group objects are created on first use, so a map without fences has no "Fences" object.
    auto group = [&](const std::string& name) -> engine::Transform& {
        auto& slot = groups[name];
        if (!slot) slot = &GameObject::Create(name, &map.transform).transform;
        return *slot;
    };
    ForEachPiece(layout, [&](const Piece& piece) {
        auto& go = GameObject::Create(piece.name, &group(piece.group));
        go.transform.SetPositionAndRotation(piece.center, piece.rotation);
        // The collider, the nav mesh source and the model all get the size of the same piece;
        // changing one alone would part what is seen from what blocks or is walked on.
        go.AddComponent<engine::BoxCollider>().size = piece.size;
        auto& source = go.AddComponent<engine::NavMeshSource>();
        source.size = piece.size;
        source.walkable = piece.walkable;
        AddModel(go.transform, piece.look, engine::PrimitiveType::Box, {}, piece.size);
    });
    for (const auto& c : layout.cover) {
        auto& go = GameObject::Create(c.name, &group("CoverPoints"));
        go.layer = SoldierLayers::CoverPoints;
        go.transform.SetPosition(c.position);
        go.AddComponent<Korvane::AI::CoverPoint>();
        auto& zone = go.AddComponent<engine::SphereCollider>();
        // A sphere from the ground to 1 m up. As a trigger it can be detected without blocking
        // anyone.
        zone.center = {0, 0.5f, 0};
        zone.radius = 0.5f;
        zone.isTrigger = true;
    }
    // Each handler wakes before its spawn points, which join it as they wake.
    for (const auto& w : layout.waves) {
        auto& handler = GameObject::Create(w.name, &group("Waves"));
        handler.transform.SetPosition(w.position);
        auto& waves = handler.AddComponent<Korvane::AI::WavesHandler>();
        waves.waveEnemy.maxEnemy = w.maxEnemy;
        waves.waveEnemy.maximumInWave = w.maximumInWave;
        waves.waveEnemy.spawnPlayerDistance = w.spawnPlayerDistance;
        int i = 0;
        for (const auto& at : w.spawns) {
            auto& spawn = GameObject::Create("SpawnPoint" + std::to_string(++i), &handler.transform);
            spawn.transform.SetPosition(at);
            spawn.AddComponent<Korvane::AI::ShadowObject>();
        }
    }
    for (const auto& place : layout.places) {
        // The prefix keeps a place kind from sharing an entry with a group of the same name, such
        // as "Walls". The reference survives the insertion that group("Places") may make, as
        // std::map does not move its entries.
        auto& kind = groups["Places/" + place.kind];
        if (!kind) kind = &GameObject::Create(place.kind, &group("Places")).transform;
        auto& go = GameObject::Create(place.name, kind);
        go.transform.SetPosition(place.position);
        // The pool's water shows; the other places get their things from the parts that use them.
        if (place.kind == "DeadlyZone")
            AddModel(go.transform, Look::PoolWater, engine::PrimitiveType::Box,
                     {0, place.size.y * 0.5f - 0.05f, 0}, place.size);
    }
    // Done before the soldiers are created, so the mesh is in place when the first one appears. A
    // failure is only logged and the rest of the map is still built.
    if (!LoadNavMesh(layout)) engine::Log::Error("Gameplay: the map has no nav mesh; soldiers cannot move");
    BuildPool();
    auto& soldiers = group("Soldiers");
    for (const auto& s : layout.soldiers) {
        const SoldierTemplate* kind = FindSoldierTemplate(s.kind);
        if (!kind) {
            engine::Log::Error("Gameplay: soldier '" + s.name + "' has no such template: " + s.kind +
                               "; left out");
            continue;
        }
        // The cast relies on BehaviourOf having given 0, 1 or 2, which Parse ensures. The position
        // already stands on the ground, since Parse took its height from the hills.
        engine::Instantiate(
            SoldierPrefab(*kind, static_cast<Korvane::AI::AI::Behaviour>(s.behaviour), s.name), s.position,
            Quaternion::Euler(0, s.yaw, 0), &soldiers);
    }
}

// Returns copies in file order, and an empty list for an unknown kind. They stay usable after
// Reset, unlike the pointer from Place.
std::vector<LevelPlace> LevelMap::Places(const std::string& kind) {
    std::vector<LevelPlace> out;
    for (const auto& p : Layout().places)
        if (p.kind == kind) out.push_back(p);
    return out;
}

// The first match wins when names repeat, and null means there is none. The pointer leads into the
// cached layout, so it should not be held across a Reset.
const LevelPlace* LevelMap::Place(const std::string& name) {
    for (const auto& p : Layout().places)
        if (p.name == name) return &p;
    return nullptr;
}

Vector3 LevelMap::PlayerStart() {
    return Layout().playerStart;
}

}  // namespace korvane::content
