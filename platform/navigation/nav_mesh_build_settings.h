#pragma once
// How a nav mesh is baked: the agent it is made for and the voxel grid it is sampled on.

namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;    // the mesh keeps this far from walls
    float agentHeight = 2.0f;    // clearance an agent needs under a ceiling
    float maxClimb = 0.4f;       // highest step an agent walks up
    float maxSlope = 45.0f;      // steepest walkable slope, degrees
    float cellSize = 0.3f;       // horizontal voxel size
    float cellHeight = 0.2f;     // vertical voxel size
    float minRegionArea = 2.0f;  // islands smaller than this (square metres) are dropped
    // Levels wider than this many cells on either side are built as tiles of this size;
    // smaller ones as one piece.
    int tileSize = 128;
};

}  // namespace engine
