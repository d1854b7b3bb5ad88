#pragma once
// Pickups that heal the player when used: a health kit, and food and drink, which heal as
// nourishment. The three differ only in that flag, so they share this header.

#include "platform/fpskit/pickup.h"
#include "platform/fpskit/player_vitals.h"

namespace engine::fps {

class HealingPickup : public Pickup {
public:
    float amount = 25;

    void Use(PlayerVitals& player);

protected:
    explicit HealingPickup(bool hungryThirsty) : hungryThirsty_(hungryThirsty) {}

private:
    bool hungryThirsty_;
};

class HealthPickup : public HealingPickup {
public:
    HealthPickup() : HealingPickup(false) {}
};

class FoodPickup : public HealingPickup {
public:
    FoodPickup() : HealingPickup(true) {}
};

class DrinkPickup : public HealingPickup {
public:
    DrinkPickup() : HealingPickup(true) {}
};

}  // namespace engine::fps
