#pragma once
// The level's minimap as a headless model: the tracked object and the registered items, with
// their world positions projected onto the map plane each LateUpdate for the map's view (and
// tests) to read. Item kinds are the game's own numbers.

#include <string>
#include <vector>

#include "platform/runtime/event.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace engine {

// How an item is drawn on the map.
struct MiniMapIcon {
    std::string sprite;  // the icon's sprite name
    float size = 20;
    Color color = Color::White();
};

struct MiniMapItem {
    Ref<GameObject> object;
    int kind = 0;
    MiniMapIcon icon;
    Vector2 mapPosition;   // world x and z at the last projection
    float heading = 0;     // degrees about the up axis, 0 facing +z
    bool visible = false;  // the object was active in the hierarchy
};

class MiniMap : public Behaviour {
public:
    // The live minimap (found again once the cached one is destroyed); none when there is none.
    static MiniMap* Instance();
    // Fired when a minimap is created, so the level controller can take it.
    static Event<MiniMap*> Created;

    float cameraHeight = 100;  // the map camera's height above the target

    // The object the map centres on. A later call replaces it.
    void SetTarget(GameObject& object, int itemKind, MiniMapIcon icon = {});
    // Registering an object again updates its kind and icon.
    void RegisterItem(GameObject& object, int itemKind, MiniMapIcon icon);
    void UnregisterItem(const GameObject& object);

    // None when no target is set or it has been destroyed.
    const MiniMapItem* Target() const;
    // Destroyed objects drop out at the next LateUpdate.
    const std::vector<MiniMapItem>& Items() const { return items_; }
    const MiniMapItem* FindItem(const GameObject& object) const;
    // Above the target (or the origin) by cameraHeight.
    Vector3 CameraPosition() const;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    static void Project(MiniMapItem& item);
    static MiniMapIcon Checked(MiniMapIcon icon, const GameObject& object);

    MiniMapItem target_;
    std::vector<MiniMapItem> items_;
    static Ref<MiniMap> instance_;
};

}  // namespace engine
