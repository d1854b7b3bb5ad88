#pragma once
// The "Gameplay" map, laid out as data in assets/levels/gameplay.json: ground with relief,
// streets, buildings with doorways, walls, fences, crates, cover points, the wave handlers'
// spawn points, placed soldiers and the named places the missions, the inventory and the sky
// dive look up by kind. Built into colliders and nav mesh sources; the nav mesh is baked once
// per layout and kept in the data directory.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/navigation/nav_mesh_build_settings.h"
#include "platform/navigation/nav_mesh_build_source.h"
#include "platform/runtime/math.h"

namespace korvane::content {

// A named spot of the map: a planting point, a hostage group, a container, …
struct LevelPlace {
    std::string kind;  // "PlantingPoint", "HostageGroup", "Container", "WeaponPickup",
                       // "LockedDoor", "DeadlyZone", "DropArea", "Lobby", "PlayerStart"
    std::string name;
    engine::Vector3 position;  // on the ground
    engine::Vector3 size;      // extent of an area or a door; zero for a point
};

struct LevelSegment {
    engine::Vector3 from, to;
    float height = 2.5f, thickness = 0.4f, width = 0;
};
struct LevelBuilding {
    std::string name;
    engine::Vector3 position;
    float width = 10, depth = 10, height = 4;
    std::string door;  // "north", "east", "south" or "west"
};
struct LevelHill {
    float x = 0, z = 0, radius = 1, height = 0;
};
struct LevelSoldier {
    std::string name, kind;
    int behaviour = 0;  // AI::Behaviour
    engine::Vector3 position;
    float yaw = 0;
};
struct LevelWaves {
    std::string name;
    engine::Vector3 position;
    std::vector<engine::Vector3> spawns;
    int maxEnemy = 5;                // alive plus killed wave soldiers
    int maximumInWave = 2;           // alive at once
    float spawnPlayerDistance = 10;  // a spawn point is used when the player comes this near
};

struct LevelLayout {
    std::string name;
    float extent = 100;  // the map runs from -extent to extent on X and Z
    float spacing = 10;  // of the ground's height grid
    std::vector<LevelHill> hills;
    engine::Vector3 playerStart;
    std::vector<LevelSegment> streets, walls, fences;
    std::vector<LevelBuilding> buildings;
    std::vector<engine::Vector3> crates;
    std::vector<LevelPlace> cover;  // kind "Cover"
    std::vector<LevelWaves> waves;
    std::vector<LevelSoldier> soldiers;
    std::vector<LevelPlace> places;
    std::uint64_t contentHash = 0;  // of the file's bytes

    // Ground height of the relief at a point.
    float GroundHeight(float x, float z) const;
};

class LevelMap {
public:
    // Reads a layout; false with a message naming the fault.
    static bool Parse(const std::string& text, LevelLayout& out, std::string& error);
    // The map of the asset folder, read once; a broken file is logged and gives a flat field.
    static const LevelLayout& Layout();
    static void Reset();

    // Builds the map into the active scene, with its pool, soldiers and nav mesh.
    static void Build(const LevelLayout& layout);
    // The nav mesh of the layout: the copy kept for its content in the data directory, or a
    // fresh bake that is then kept. False when neither gives a mesh.
    static bool LoadNavMesh(const LevelLayout& layout);
    static std::vector<engine::NavMeshBuildSource> NavSources(const LevelLayout& layout);
    static engine::NavMeshBuildSettings NavSettings();
    static std::string NavCachePath(const LevelLayout& layout);

    // Forgets the layout and the meshes baked in this run.
    // The places of a kind in the loaded layout, in file order.
    static std::vector<LevelPlace> Places(const std::string& kind);
    static const LevelPlace* Place(const std::string& name);
    static engine::Vector3 PlayerStart();
};

}  // namespace korvane::content
