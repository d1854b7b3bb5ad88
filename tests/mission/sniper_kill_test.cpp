/*
 * Checks which soldier kills move a sniper mission and which move a hostage rescue, and what
 * completing them does. Soldiers are built from named templates near the player, some are marked
 * as gangsters, and Kill sends them through the normal damage path so that the mission handler
 * hears of each death. The two missions treat gangsters in opposite ways: the sniper mission
 * ignores them and the rescue counts them. Kills that must not count come before those that must,
 * so a wrong count shows at once.
 */
#include <gtest/gtest.h>

#include "tests/mission/mission_scene.h"

#include "ai/ai.h"
#include "ai/damage_detail.h"
#include "ai/waves_handler.h"
#include "content/soldier_prefab.h"
#include "mission/hostage_rescue.h"

using namespace mission_test;
using Korvane::Mission::Rescue;
using Korvane::Mission::SniperEnemy;

namespace {

class SoldierMissions : public MissionScene {
protected:
    // The template is dereferenced unchecked, so `kind` has to name an existing one. The gangster
    // mark is set after Instantiate returns, which is early enough since it is read when the
    // soldier dies.
    Korvane::AI::AI& Soldier(const char* kind, const std::string& name, float metres, bool gangster = false) {
        const auto* t = korvane::content::FindSoldierTemplate(kind);
        auto& go = engine::Instantiate(
            korvane::content::SoldierPrefab(*t, Korvane::AI::AI::Behaviour::StationaryAttack, name),
            player->transform.Position() + engine::Vector3{metres, 0, 0}, engine::Quaternion::Identity());
        auto* ai = go.GetComponent<Korvane::AI::AI>();
        ai->isGangster = gangster;
        return *ai;
    }
    static void Kill(Korvane::AI::AI& soldier) {
        Korvane::AI::DamageDetail detail;
        // Large enough to kill in one hit, so one call makes one death.
        detail.damageValue = 10000;
        soldier.ApplyDamage(detail);
    }
};

TEST_F(SoldierMissions, ASniperMissionCountsOnlyKillsOfSoldiersCarryingASniperRifle) {
    // Hidden until the mission shows them, as on the map.
    auto& sniperA = Soldier("Sniper", "SniperA", 200);
    auto& sniperB = Soldier("Sniper", "SniperB", 210);
    sniperA.gameObject.SetActive(false);
    sniperB.gameObject.SetActive(false);
    Handler([&](MissionHandler& h) {
        SniperEnemy mission;
        mission.isIncremented = true;
        mission.maxValue = 2;
        mission.sniperObjects = {&sniperA.gameObject, &sniperB.gameObject};
        h.sniperMissions.push_back(mission);
    });
    // Accepting shows the two hidden snipers, which then begin to draw their weapons.
    Accept();
    auto& rifleman = Soldier("Rifleman", "Rifleman", 30);
    auto& gangster = Soldier("Sniper", "Gangster", 40, true);
    world.StepSeconds(1.6f);  // past the start weapon's draw
    // The kill is judged by the weapon in hand, and there is none to judge until the draw is over.
    ASSERT_NE(sniperA.getCurrentWeapon(), nullptr);
    ASSERT_EQ(sniperA.getCurrentWeapon()->type, Korvane::AI::Weapon::WeaponType::Sniper);
    // The rifleman has the wrong weapon. The gangster has the right one but is on the wrong side,
    // so carrying a sniper rifle is not enough.
    Kill(rifleman);
    Kill(gangster);
    EXPECT_EQ(handler->currentMission->currentValue, 0) << "neither counts for the snipers";
    Kill(sniperA);
    EXPECT_EQ(handler->currentMission->currentValue, 1);
    EXPECT_EQ(panel->counterText->text, "1 / 2");
    Kill(sniperB);
    EXPECT_TRUE(handler->currentMission->isMissionCompleted);
    EXPECT_EQ(Traced("mission_completed", "\"mission\":\"SniperEnemy\""), 1);
}

TEST_F(SoldierMissions, ARescueCountsGangsterKillsAndFreesEveryListedHostage) {
    auto& groupA = Target("HostagesA", 200);
    auto& groupB = Target("HostagesB", 300);
    auto& a = groupA.AddComponent<Korvane::Mission::HostageRescue>();
    // This hostage sits one level below the listed group, while the first is on the listed object
    // itself, so both layouts are covered.
    auto& childB = engine::GameObject::Create("Hostage", &groupB.transform);
    auto& b = childB.AddComponent<Korvane::Mission::HostageRescue>();
    Handler([&](MissionHandler& h) {
        Rescue mission;
        mission.isIncremented = true;
        mission.maxValue = 2;
        mission.hostageRescues = {&groupA, &groupB};
        h.rescueMission.push_back(mission);
    });
    world.Step();
    // Called before the mission is accepted. The count starts at 0 afterwards, so progress comes
    // from gangster kills and not from hostages already freed.
    a.Rescue();  // freed by the player's own stay: the mission does not move
    Accept();
    EXPECT_EQ(handler->currentMission->currentValue, 0);
    auto& guard1 = Soldier("Rifleman", "Guard1", 190, true);
    auto& guard2 = Soldier("Rifleman", "Guard2", 195, true);
    auto& outsider = Soldier("Rifleman", "Outsider", 60);
    world.Step();
    Kill(outsider);
    Kill(guard1);
    EXPECT_EQ(handler->currentMission->currentValue, 1);
    // One kill of two frees nobody; hostages are released when the mission completes.
    EXPECT_FALSE(b.isRescue);
    Kill(guard2);
    EXPECT_TRUE(handler->currentMission->isMissionCompleted);
    EXPECT_TRUE(b.isRescue) << "a hostage on a child of the group is freed too";
    // The statistic's kind is "RescueMission", not the type's name Rescue.
    EXPECT_EQ(Traced("statistic", "\"kind\":\"RescueMission\""), 1);
}

}  // namespace
