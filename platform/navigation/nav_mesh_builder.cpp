/*
 * Turns boxes and triangle meshes into a Detour nav mesh with Recast, and writes such a mesh to
 * bytes and back. Build replaces settings that are out of range, gathers the usable sources into
 * one Geometry and chooses between one piece and a grid of tiles. It then gives each tile the
 * triangles and boxes that reach it, runs BuildTile on it and adds the result to the mesh. A
 * source or tile that fails is left out while the rest goes on; a null mesh comes back when
 * nothing walkable remains or the grid is too large. Deserialize accepts only the exact layout
 * that Serialize writes.
 */
#include "platform/navigation/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/runtime/log.h"

namespace engine {

// The mesh comes from dtAllocNavMesh, so it has to go back through Detour's own free function
// rather than delete. Tiles added with DT_TILE_FREE_DATA are freed along with it.
void DetourNavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

namespace {

// The one polygon flag: every built polygon can be walked.
constexpr unsigned short kWalkFlag = 1;
// Detour keeps 32-bit polygon references; at least 10 of them must stay for the salt.
constexpr int kTileAndPolyBits = 22;
// Twelve bits allow 4096 tiles, and at that limit 22 - 12 = 10 bits remain for polygons, which is
// 1024 in each tile.
constexpr int kMaxTileBits = 12;

// Carries Recast's errors and warnings into the engine log; progress messages fall through both
// tests and are dropped.
class RecastLog final : public rcContext {
protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // The length is clamped at zero because a negative one would become a huge size when cast
        // to size_t.
        std::string text = "NavMesh build: " + std::string(msg, static_cast<std::size_t>(std::max(0, len)));
        if (category == RC_LOG_ERROR)
            Log::Error(text);
        else if (category == RC_LOG_WARNING)
            Log::Warning(text);
    }
};

// Recast's objects must be released by their matching rcFree function. With these deleters each
// early return in BuildTile gives back what was allocated up to that point.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// One infinite coordinate would stretch the bounds from which the whole grid is sized, so AddMesh
// and AddBox test their input with this before adding anything.
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A box is rasterised twice: its faces as triangles, so that thin walls are never missed,
// and its inside as solid columns, so that no floor is found inside a tall box.
struct SolidBox {
    // The centre, half sizes and inverse rotation take a world position into the box's own axes
    // for VerticalSpan; min and max are the world bounds of the rotated corners, used to choose
    // tiles and columns.
    Vector3 center, half;
    Quaternion inverse;
    unsigned char area;
    float min[3], max[3];
};

// All accepted sources in world space. verts holds three floats a vertex, tris three indices a
// triangle, and areas one entry a triangle, so areas.size() is also the index of the next
// triangle. A box appears both here as 12 triangles and in boxes.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    std::vector<SolidBox> boxes;
    // The bounds start inside out, so the first Grow sets both ends whatever the coordinates are.
    float bmin[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                     std::numeric_limits<float>::max()};
    float bmax[3] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                     std::numeric_limits<float>::lowest()};

    int VertexCount() const { return static_cast<int>(verts.size() / 3); }
    int TriangleCount() const { return static_cast<int>(tris.size() / 3); }
    void Grow(Vector3 p) {
        const float c[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i) {
            bmin[i] = std::min(bmin[i], c[i]);
            bmax[i] = std::max(bmax[i], c[i]);
        }
    }
    // Returns the new vertex's index, counted over all sources, and widens the bounds at the same
    // time, so no vertex can lie outside them.
    int AddVertex(Vector3 p) {
        verts.insert(verts.end(), {p.x, p.y, p.z});
        Grow(p);
        return VertexCount() - 1;
    }
};

// A surface is walkable when the upward part of its unit normal exceeds this value: at 45 degrees
// the limit is about 0.707, so a 30 degree slope with 0.866 passes.
float WalkableCos(float slopeDegrees) {
    return std::cos(slopeDegrees * Mathf::Deg2Rad);
}

// Every check comes before the first write to g, so a rejected mesh leaves neither stray vertices
// nor wider bounds behind.
void AddMesh(rcContext& ctx, const NavMeshBuildSource& s, std::size_t index, float slope, Geometry& g) {
    std::string which = "NavMesh: mesh source " + std::to_string(index);
    if (s.indices.empty() || s.indices.size() % 3 != 0) {
        Log::Error(which + " has " + std::to_string(s.indices.size()) +
                   " indices, not a whole number of triangles; left out");
        return;
    }
    for (int i : s.indices)
        if (i < 0 || static_cast<std::size_t>(i) >= s.vertices.size()) {
            Log::Error(which + " refers to vertex " + std::to_string(i) + " of " +
                       std::to_string(s.vertices.size()) + "; left out");
            return;
        }
    for (Vector3 v : s.vertices)
        if (!Finite(v)) {
            Log::Error(which + " has a vertex that is not a finite number; left out");
            return;
        }
    // A source's indices count from its own first vertex. With 8 vertices already gathered, its
    // index 2 becomes 10.
    int base = g.VertexCount();
    for (Vector3 v : s.vertices) g.AddVertex(v);
    std::size_t firstTri = g.areas.size();
    for (int i : s.indices) g.tris.push_back(base + i);
    int count = static_cast<int>(s.indices.size() / 3);
    // Triangles begin as not walkable, and Recast then raises those whose normal points up steeply
    // enough. An obstacle skips that step, yet its triangles are still rasterised and so still
    // block the way.
    g.areas.resize(firstTri + static_cast<std::size_t>(count), RC_NULL_AREA);
    if (s.walkable)
        rcMarkWalkableTriangles(&ctx, slope, g.verts.data(), g.VertexCount(), &g.tris[firstTri * 3], count,
                                &g.areas[firstTri]);
}

// Adds the box's faces as triangles and the box itself as a SolidBox for FillBox. As in AddMesh,
// bad input is refused before g changes.
void AddBox(rcContext& ctx, const NavMeshBuildSource& s, std::size_t index, float slope, Geometry& g) {
    Quaternion q{s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w};
    bool finiteRotation =
        std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
    if (!Finite(s.center) || !Finite(s.size) || !finiteRotation || s.size.x < 0 || s.size.y < 0 ||
        s.size.z < 0) {
        Log::Error("NavMesh: box source " + std::to_string(index) +
                   " has a centre, size or rotation out of range; left out");
        return;
    }
    // The rotation must have unit length, or the corners would be scaled and the heights
    // VerticalSpan works out would no longer be world heights.
    q = q.Normalized();
    Vector3 half = s.size * 0.5f;

    // The bits of a corner's number choose its sides: bit 0 is x, bit 1 is y and bit 2 is z.
    // Corner 5 (binary 101) is thus at +x, -y, +z.
    int corner[8];
    for (int i = 0; i < 8; ++i) {
        Vector3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        corner[i] = g.AddVertex(s.center + q * local);
    }
    auto at = [&](int v) { return Vector3{g.verts[v * 3], g.verts[v * 3 + 1], g.verts[v * 3 + 2]}; };
    std::size_t firstTri = g.areas.size();
    for (int axis = 0; axis < 3; ++axis) {
        // b and c are the two axes that span the face; for axis 1 (y) they are 2 (z) and 0 (x).
        int b = (axis + 1) % 3, c = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            Vector3 normal;
            (axis == 0 ? normal.x : axis == 1 ? normal.y : normal.z) = side ? 1.0f : -1.0f;
            normal = q * normal;
            // Puts a corner number together from the face's side and a position on it. On the +y
            // face, idx(1, 0) is (1 << 1) | (1 << 2) = 6, the corner at -x, +y, +z.
            auto idx = [&](int u, int v) { return corner[(side << axis) | (u << b) | (v << c)]; };
            // The corners run round the edge of the face, so the fan from quad[0] below splits it
            // into two triangles that do not overlap.
            int quad[4] = {idx(0, 0), idx(1, 0), idx(1, 1), idx(0, 1)};
            for (int t = 0; t < 2; ++t) {
                int v0 = quad[0], v1 = quad[t + 1], v2 = quad[t + 2];
                // Recast takes (v1 - v0) x (v2 - v0) as the outward normal.
                if (Vector3::Dot(Vector3::Cross(at(v1) - at(v0), at(v2) - at(v0)), normal) < 0)
                    std::swap(v1, v2);
                g.tris.insert(g.tris.end(), {v0, v1, v2});
            }
        }
    }
    // Six faces of two triangles each make 12.
    g.areas.resize(firstTri + 12, RC_NULL_AREA);
    if (s.walkable)
        rcMarkWalkableTriangles(&ctx, slope, g.verts.data(), g.VertexCount(), &g.tris[firstTri * 3], 12,
                                &g.areas[firstTri]);

    // This area is what the solid columns are marked with, so it stays null unless the box can be
    // walked on and one of its faces is level enough.
    SolidBox box{s.center, half, Quaternion::Inverse(q), RC_NULL_AREA, {}, {}};
    if (s.walkable) {
        // Finds how upright the most upright of the box's axes is. The absolute value lets a box
        // lying upside down count too, since its bottom face then looks up. Tilted by 30 degrees
        // about x, the best axis gives 0.866, which passes a 45 degree limit.
        float up = 0;
        for (Vector3 axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()})
            up = std::max(up, std::fabs((q * axis).y));
        if (up > WalkableCos(slope)) box.area = RC_WALKABLE_AREA;
    }
    for (int i = 0; i < 3; ++i) {
        box.min[i] = std::numeric_limits<float>::max();
        box.max[i] = std::numeric_limits<float>::lowest();
    }
    // Taken from the corners after rotation, because a turned box covers more ground than its size
    // tells.
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 3; ++k) {
            box.min[k] = std::min(box.min[k], g.verts[corner[i] * 3 + k]);
            box.max[k] = std::max(box.max[k], g.verts[corner[i] * 3 + k]);
        }
    g.boxes.push_back(box);
}

// The stretch of a vertical line through (x, z) that lies inside the box.
bool VerticalSpan(const SolidBox& box, float x, float z, float& ymin, float& ymax) {
    // Clips the line against the three pairs of opposite faces in the box's own axes. The line
    // starts at world height 0 and its direction has unit length, so the parameter t is the world
    // height itself.
    Vector3 o = box.inverse * (Vector3{x, 0, z} - box.center);
    Vector3 d = box.inverse * Vector3::Up();
    float tmin = std::numeric_limits<float>::lowest(), tmax = std::numeric_limits<float>::max();
    const float oc[3] = {o.x, o.y, o.z}, dc[3] = {d.x, d.y, d.z},
                hc[3] = {box.half.x, box.half.y, box.half.z};
    for (int i = 0; i < 3; ++i) {
        // The line runs parallel to this pair of faces: it is either outside them at every height
        // or not limited by them. Dividing by such a small component would be useless.
        if (std::fabs(dc[i]) < 1e-6f) {
            if (std::fabs(oc[i]) > hc[i]) return false;
            continue;
        }
        // For an unrotated box centred at height 2 with half height 1, o.y is -2 and d.y is 1, so
        // t1 = 1 and t2 = 3, the heights of bottom and top. A negative component swaps the two,
        // hence the min and max below.
        float t1 = (-hc[i] - oc[i]) / dc[i], t2 = (hc[i] - oc[i]) / dc[i];
        tmin = std::max(tmin, std::min(t1, t2));
        tmax = std::min(tmax, std::max(t1, t2));
    }
    // The ranges of the three axes have no height in common, so the line misses the box.
    if (tmin > tmax) return false;
    ymin = tmin;
    ymax = tmax;
    return true;
}

// Adds the box's inside to the heightfield, one span for each column whose centre line passes
// through it. Columns that are only grazed are left to the face triangles.
void FillBox(rcContext& ctx, const SolidBox& box, rcHeightfield& hf, int flagMergeThr) {
    const float cs = hf.cs, ch = hf.ch;
    // The column range is clipped to this heightfield, since a box may reach far beyond the tile
    // being built.
    int x0 = std::max(0, static_cast<int>(std::floor((box.min[0] - hf.bmin[0]) / cs)));
    int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((box.max[0] - hf.bmin[0]) / cs)));
    int z0 = std::max(0, static_cast<int>(std::floor((box.min[2] - hf.bmin[2]) / cs)));
    int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((box.max[2] - hf.bmin[2]) / cs)));
    const float top = hf.bmax[1] - hf.bmin[1];
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            float ymin, ymax;
            if (!VerticalSpan(box, hf.bmin[0] + (x + 0.5f) * cs, hf.bmin[2] + (z + 0.5f) * cs, ymin, ymax))
                continue;
            // Spans count from the bottom of the heightfield, so world heights are made relative
            // to it before they are compared and cut to its range.
            ymin -= hf.bmin[1];
            ymax -= hf.bmin[1];
            if (ymax < 0 || ymin > top) continue;
            ymin = std::max(ymin, 0.0f);
            ymax = std::min(ymax, top);
            // Rounding down below and up above makes the span cover the whole stretch. With cells
            // 0.2 high, 0.5 to 1.1 becomes cells 2 to 6.
            int smin = std::clamp(static_cast<int>(std::floor(ymin / ch)), 0, RC_SPAN_MAX_HEIGHT);
            int smax = std::clamp(static_cast<int>(std::ceil(ymax / ch)), smin + 1, RC_SPAN_MAX_HEIGHT);
            // Recast merges this span with those it touches. Where the tops lie within
            // flagMergeThr of each other the higher area value wins, so a walkable face keeps its
            // mark.
            rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                      box.area, flagMergeThr);
        }
}

// The defaults describe a level built as one piece: a single tile without a border.
struct TileLayout {
    bool tiled = false;
    int tileCells = 0;  // cells along one side of a tile, border excluded
    int border = 0;
    int tilesX = 1, tilesZ = 1;
    float tileWorld = 0;
};

// The work list of one tile. Geometry that crosses tile edges is listed in each tile it reaches.
struct TileInput {
    std::vector<int> tris;  // indices into the geometry's triangles
    std::vector<int> boxes;
};

// Builds one tile's Detour data; false when it holds nothing to walk on or failed.
bool BuildTile(rcContext& ctx, const Geometry& g, const TileInput& input, const rcConfig& base, int tx,
               int tz, const TileLayout& layout, int maxPolys, unsigned char*& data, int& size,
               int& polyCount) {
    // Each tile works on a copy of the shared settings and changes only its size and its x and z
    // bounds. The vertical bounds stay common, so the voxel layers of neighbouring tiles line up.
    rcConfig cfg = base;
    if (layout.tiled) {
        // The border is added on both sides: 128 cells with a border of 5 give a grid 138 wide,
        // starting 5 cells before the tile proper.
        cfg.width = cfg.height = layout.tileCells + layout.border * 2;
        cfg.bmin[0] = g.bmin[0] + tx * layout.tileWorld - layout.border * cfg.cs;
        cfg.bmin[2] = g.bmin[2] + tz * layout.tileWorld - layout.border * cfg.cs;
        cfg.bmax[0] = g.bmin[0] + (tx + 1) * layout.tileWorld + layout.border * cfg.cs;
        cfg.bmax[2] = g.bmin[2] + (tz + 1) * layout.tileWorld + layout.border * cfg.cs;
    }

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    // Recast expects the area of triangle i at areas[i], so the chosen triangles are packed
    // together. Their indices still point into the shared vertex list.
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(input.tris.size() * 3);
    areas.reserve(input.tris.size());
    for (int t : input.tris) {
        tris.insert(tris.end(), {g.tris[t * 3], g.tris[t * 3 + 1], g.tris[t * 3 + 2]});
        areas.push_back(g.areas[t]);
    }
    if (!tris.empty() &&
        !rcRasterizeTriangles(&ctx, g.verts.data(), g.VertexCount(), tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *hf, cfg.walkableClimb))
        return false;
    for (int b : input.boxes) FillBox(ctx, g.boxes[b], *hf, cfg.walkableClimb);

    // The order matters: the first filter can make low steps walkable again, and would undo the
    // ledge filter's work if it ran after it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return false;
    // The compact form holds all that the later stages need, so the larger grid is released early.
    hf.reset();
    // Shrinks the walkable area by the agent's radius, so that the agent's centre can go anywhere
    // on the finished mesh.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    // The regions are grown from this distance field, so it has to exist before rcBuildRegions
    // runs.
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return false;
    // A tile may simply have nothing to walk on; that is no error, so it ends without a message.
    if (cset->nconts == 0) return false;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return false;
    if (pmesh->npolys == 0) return false;
    // A polygon's index must fit the bits Build set aside for it in a reference, so a tile with
    // more cannot be stored.
    if (pmesh->npolys > maxPolys) {
        Log::Error("NavMesh: tile " + std::to_string(tx) + "," + std::to_string(tz) + " has " +
                   std::to_string(pmesh->npolys) + " polygons, more than " + std::to_string(maxPolys) +
                   "; left out (use a smaller tile size)");
        return false;
    }
    // Detour's query filters pass over polygons without flags, so this is what makes a polygon
    // usable for paths.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    // These parameters only point into pmesh and dmesh. dtCreateNavMeshData copies what it needs
    // into a block of its own, so both may go when this function returns.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Takes back the half voxel that Build's grid offset adds. With cells 0.2 high, a floor at 0
    // lies in the voxel from -0.1 to 0.1, is found at 0.1, and comes back to 0. Detail vertices
    // are world positions and are lowered one by one; polygon vertices are voxel counts and follow
    // params.bmin.
    const float lift = cfg.ch * 0.5f;
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= lift;
    // Converted back from whole voxels, so Detour gets the rounded sizes the mesh was really built
    // with: a radius of 0.5 on 0.3 cells becomes 2 cells, or 0.6.
    params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
    params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
    params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    params.tileX = tx;
    // Detour's second tile coordinate runs along world z.
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.bmin[1] -= lift;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // On success the caller owns data until a mesh takes it over.
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        Log::Error("NavMesh: tile " + std::to_string(tx) + "," + std::to_string(tz) +
                   " could not be stored (too many vertices); left out");
        return false;
    }
    polyCount = pmesh->npolys;
    return true;
}

// With tiles 38.4 wide, a point 40 past the origin is in tile 1. The clamp keeps points on or
// beyond the level's edge, such as those moved out by the margin, in the outermost tile.
int TileIndex(float coord, float origin, float tileWorld, int tiles) {
    return std::clamp(static_cast<int>(std::floor((coord - origin) / tileWorld)), 0, tiles - 1);
}

}  // namespace

// Each bad value is replaced by its default on its own and logged, so one mistake does not discard
// the other settings.
NavMeshBuildSettings NavMeshBuilder::Validated(const NavMeshBuildSettings& in) {
    NavMeshBuildSettings out = in;
    const NavMeshBuildSettings defaults;
    auto check = [](float& value, float fallback, float lo, float hi, bool loInclusive, const char* name) {
        // NaN and infinity fail the first test. The lower bound itself is allowed for some
        // settings only: a radius of 0 is accepted, a height of 0 is not.
        bool ok = std::isfinite(value) && value <= hi && (loInclusive ? value >= lo : value > lo);
        if (ok) return;
        Log::Error(std::string("NavMesh: ") + name + " " + std::to_string(value) +
                   " is out of range; using " + std::to_string(fallback));
        value = fallback;
    };
    check(out.agentRadius, defaults.agentRadius, 0, 100, true, "agentRadius");
    check(out.agentHeight, defaults.agentHeight, 0, 100, false, "agentHeight");
    check(out.maxClimb, defaults.maxClimb, 0, 100, true, "maxClimb");
    check(out.maxSlope, defaults.maxSlope, 0, 90, false, "maxSlope");
    check(out.cellSize, defaults.cellSize, 0.01f, 100, true, "cellSize");
    check(out.cellHeight, defaults.cellHeight, 0.01f, 100, true, "cellHeight");
    check(out.minRegionArea, defaults.minRegionArea, 0, 1e6f, true, "minRegionArea");
    if (out.tileSize < 16 || out.tileSize > 1024) {
        Log::Error("NavMesh: tileSize " + std::to_string(out.tileSize) + " is out of range; using " +
                   std::to_string(defaults.tileSize));
        out.tileSize = defaults.tileSize;
    }
    return out;
}

// The order of the steps is fixed: the bounds are final only when every source is in, the grid
// needs the bounds, and the mesh must be set up for the number of tiles before any can be added.
DetourNavMeshPtr NavMeshBuilder::Build(const std::vector<NavMeshBuildSource>& sources,
                                       const NavMeshBuildSettings& requested) {
    const NavMeshBuildSettings s = Validated(requested);
    RecastLog ctx;

    Geometry g;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (sources[i].shape == NavMeshBuildSource::Shape::Mesh)
            AddMesh(ctx, sources[i], i, s.maxSlope, g);
        else
            AddBox(ctx, sources[i], i, s.maxSlope, g);
    }
    if (g.tris.empty()) {
        Log::Error("NavMesh: no usable geometry among " + std::to_string(sources.size()) +
                   " sources; nothing built");
        return nullptr;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Each size is rounded to the strict side: height and radius up, climb down. The defaults give
    // 10 cells of height, 2 of climb and 2 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Recast counts this area in cells: 2 square metres on 0.3 cells is 2 / 0.09, cut to 22.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 400;
    // Detour refuses polygons with more corners than this, so Recast must not make them.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Sampling closer than 0.9 is turned off: a cell size of 0.1 gives 0.6 and so 0, while 0.3
    // gives about 1.8.
    cfg.detailSampleDist = cfg.cs * 6.0f < 0.9f ? 0.0f : cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // Recast puts a flat surface on top of the voxel it lies in. With the grid's layers
    // offset by half a voxel from whole multiples of the cell height, a floor at such a
    // height (as authored floors are) always lands half a voxel high, never a whole one
    // by rounding; the built mesh is lowered by that half again.
    g.bmin[1] = cfg.ch * std::floor(g.bmin[1] / cfg.ch) - cfg.ch * 0.5f;
    // Room above the highest surface for an agent to stand.
    g.bmax[1] += s.agentHeight;
    rcVcopy(cfg.bmin, g.bmin);
    rcVcopy(cfg.bmax, g.bmax);

    // Grid size in doubles first: a huge level must be refused, not overflow.
    double cellsX = std::ceil((double(g.bmax[0]) - g.bmin[0]) / cfg.cs);
    double cellsZ = std::ceil((double(g.bmax[2]) - g.bmin[2]) / cfg.cs);
    TileLayout layout;
    layout.tiled = cellsX > s.tileSize || cellsZ > s.tileSize;
    if (layout.tiled) {
        layout.tileCells = s.tileSize;
        // Each tile also sees this much of its neighbours, so that erosion and regions near its
        // edge take account of walls just outside it. A radius of 2 cells makes a border of 5.
        layout.border = cfg.walkableRadius + 3;
        layout.tileWorld = static_cast<float>(s.tileSize) * cfg.cs;
        // A level of 300 by 100 cells with tiles of 128 needs 3 by 1 tiles. The product is
        // compared as a double, before any cast to int could overflow.
        double tilesX = std::ceil(cellsX / s.tileSize), tilesZ = std::ceil(cellsZ / s.tileSize);
        if (tilesX * tilesZ > double(1 << kMaxTileBits)) {
            Log::Error("NavMesh: the level needs " + std::to_string(static_cast<long long>(tilesX * tilesZ)) +
                       " tiles, more than " + std::to_string(1 << kMaxTileBits) +
                       "; nothing built (raise cellSize or tileSize)");
            return nullptr;
        }
        layout.tilesX = static_cast<int>(tilesX);
        layout.tilesZ = static_cast<int>(tilesZ);
        cfg.tileSize = s.tileSize;
        cfg.borderSize = layout.border;
    } else {
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
        // A level much smaller than one cell would otherwise round to a grid without cells.
        cfg.width = std::max(cfg.width, 1);
        cfg.height = std::max(cfg.height, 1);
        // The single tile is square and as wide as the longer side, because Detour divides a
        // position by the tile size to find its tile, and the whole level has to fall into tile
        // 0,0.
        layout.tileWorld = static_cast<float>(std::max(cfg.width, cfg.height)) * cfg.cs;
    }

    int tileCount = layout.tilesX * layout.tilesZ;
    // The smallest power of two that holds all tiles: 12 tiles need 4 bits, which gives 16 slots.
    int tileBits = 0;
    while ((1 << tileBits) < tileCount) ++tileBits;
    // Polygons get the bits the tiles leave over, up to 16: 4 tile bits leave 18, cut to 16, while
    // 12 leave 10.
    int polyBits = std::min(kTileAndPolyBits - tileBits, 16);

    dtNavMeshParams params{};
    // The same origin from which BuildTile places its tiles; the two must agree or Detour would
    // look up positions in the wrong tile.
    rcVcopy(params.orig, g.bmin);
    params.tileWidth = layout.tileWorld;
    params.tileHeight = layout.tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    DetourNavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        Log::Error("NavMesh: Detour could not set up a mesh of " + std::to_string(tileCount) + " tiles");
        return nullptr;
    }

    // Hand each tile only the geometry that reaches into it (border included).
    std::vector<TileInput> inputs(static_cast<std::size_t>(tileCount));
    const float margin = static_cast<float>(layout.border) * cfg.cs;
    // Calls add for each tile that the bounds lo to hi touch once widened by the margin. This
    // works on bounds alone, so a slanting triangle may also be listed in a tile it does not
    // really cross.
    auto spread = [&](const float* lo, const float* hi, auto add) {
        if (!layout.tiled) {
            add(inputs[0]);
            return;
        }
        int x0 = TileIndex(lo[0] - margin, g.bmin[0], layout.tileWorld, layout.tilesX);
        int x1 = TileIndex(hi[0] + margin, g.bmin[0], layout.tileWorld, layout.tilesX);
        int z0 = TileIndex(lo[2] - margin, g.bmin[2], layout.tileWorld, layout.tilesZ);
        int z1 = TileIndex(hi[2] + margin, g.bmin[2], layout.tileWorld, layout.tilesZ);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) add(inputs[static_cast<std::size_t>(z * layout.tilesX + x)]);
    };
    for (int t = 0; t < g.TriangleCount(); ++t) {
        float lo[3], hi[3];
        rcVcopy(lo, &g.verts[g.tris[t * 3] * 3]);
        rcVcopy(hi, lo);
        for (int k = 1; k < 3; ++k) {
            rcVmin(lo, &g.verts[g.tris[t * 3 + k] * 3]);
            rcVmax(hi, &g.verts[g.tris[t * 3 + k] * 3]);
        }
        spread(lo, hi, [t](TileInput& in) { in.tris.push_back(t); });
    }
    for (int b = 0; b < static_cast<int>(g.boxes.size()); ++b)
        spread(g.boxes[b].min, g.boxes[b].max, [b](TileInput& in) { in.boxes.push_back(b); });

    int builtTiles = 0, polys = 0;
    for (int tz = 0; tz < layout.tilesZ; ++tz)
        for (int tx = 0; tx < layout.tilesX; ++tx) {
            const TileInput& input = inputs[static_cast<std::size_t>(tz * layout.tilesX + tx)];
            // A box's columns lie under its own faces, so a tile without triangles has nothing for
            // a box to fill either.
            if (input.tris.empty()) continue;
            unsigned char* data = nullptr;
            int size = 0, tilePolys = 0;
            if (!BuildTile(ctx, g, input, cfg, tx, tz, layout, params.maxPolys, data, size, tilePolys))
                continue;
            // With DT_TILE_FREE_DATA the mesh owns the block once the call succeeds; after a
            // failure it is still ours and must be freed here.
            if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                Log::Error("NavMesh: tile " + std::to_string(tx) + "," + std::to_string(tz) +
                           " could not be added");
                continue;
            }
            ++builtTiles;
            polys += tilePolys;
        }
    // Empty tiles are passed over in silence, so this is where a level without any walkable ground
    // is reported.
    if (polys == 0) {
        Log::Error("NavMesh: the geometry has no surface an agent can walk on; nothing built");
        return nullptr;
    }
    Log::Info("NavMesh: built " + std::to_string(builtTiles) + (layout.tiled ? " tiles, " : " piece, ") +
              std::to_string(polys) + " polygons");
    return mesh;
}

namespace {
constexpr std::uint32_t kSavedMagic = 0x5641424Bu;  // "KBAV"
// Deserialize refuses any other number, so a change to the byte layout needs a new one here.
constexpr std::uint32_t kSavedVersion = 1;

// Copies the value's bytes as they lie in memory, so byte order and struct layout are those of the
// machine that writes. It suits only plain types without pointers.
template <class T>
void Put(std::vector<unsigned char>& out, const T& value) {
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

template <class T>
bool Take(const std::vector<unsigned char>& in, std::size_t& at, T& value) {
    // The position never passes the end, so the subtraction cannot wrap. A failed read leaves both
    // the position and the value as they were.
    if (in.size() - at < sizeof(T)) return false;
    std::memcpy(&value, in.data() + at, sizeof(T));
    at += sizeof(T);
    return true;
}
}  // namespace

// Layout: magic, version, mesh parameters, tile count, then a 32-bit size and the raw data for
// each tile. The count comes before the tiles, so they are counted in a pass of their own; both
// loops must skip the same empty slots or the count would be wrong.
std::vector<unsigned char> NavMeshBuilder::Serialize(const dtNavMesh& mesh) {
    std::vector<unsigned char> out;
    std::uint32_t tiles = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header && tile->dataSize > 0) ++tiles;
    }
    Put(out, kSavedMagic);
    Put(out, kSavedVersion);
    Put(out, *mesh.getParams());
    Put(out, tiles);
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header || tile->dataSize <= 0) continue;
        Put(out, static_cast<std::int32_t>(tile->dataSize));
        out.insert(out.end(), tile->data, tile->data + tile->dataSize);
    }
    return out;
}

// Gives back a complete mesh or null, never one with some of its tiles: each early return drops
// the mesh together with the tiles already added.
DetourNavMeshPtr NavMeshBuilder::Deserialize(const std::vector<unsigned char>& bytes) {
    std::size_t at = 0;
    std::uint32_t magic = 0, version = 0, tiles = 0;
    dtNavMeshParams params{};
    // The checks run from left to right, so the parameters are read only after magic and version
    // match.
    if (!Take(bytes, at, magic) || !Take(bytes, at, version) || magic != kSavedMagic ||
        version != kSavedVersion || !Take(bytes, at, params) || !Take(bytes, at, tiles)) {
        Log::Error("NavMesh: the saved mesh is not in this format; not read");
        return nullptr;
    }
    DetourNavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        Log::Error("NavMesh: the saved mesh's parameters are not usable; not read");
        return nullptr;
    }
    for (std::uint32_t t = 0; t < tiles; ++t) {
        std::int32_t size = 0;
        // A size of zero or less is ruled out before the cast, which would turn a negative one
        // into a huge number.
        if (!Take(bytes, at, size) || size <= 0 || bytes.size() - at < static_cast<std::size_t>(size)) {
            Log::Error("NavMesh: the saved mesh is cut short; not read");
            return nullptr;
        }
        // The mesh will release this block with Detour's allocator, so it has to be allocated
        // there as well.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(size), DT_ALLOC_PERM));
        if (!data) return nullptr;
        std::memcpy(data, bytes.data() + at, static_cast<std::size_t>(size));
        at += static_cast<std::size_t>(size);
        if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            Log::Error("NavMesh: a saved tile is damaged; the saved mesh is not read");
            return nullptr;
        }
    }
    // Bytes left over mean that the tile count and the data do not agree, so the whole is refused.
    if (at != bytes.size()) {
        Log::Error("NavMesh: the saved mesh has bytes after its last tile; not read");
        return nullptr;
    }
    return mesh;
}

}  // namespace engine
