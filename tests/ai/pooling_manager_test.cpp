/*
 * Exercises the object pool through real bullets, soldiers, ragdolls and item boxes, and then the
 * push a ragdoll gets when its soldier dies. A request returns a free copy, placed but switched
 * off, and the caller switches it on; until then the copy still counts as free. When no copy is
 * free the pool grows from its template, and without a template it returns null. Soldiers and
 * ragdolls are destroyed after use and leave dead entries in their lists, while an emptied item
 * box is switched off and handed out again.
 */
#include "ai/pooling_manager.h"

#include <gtest/gtest.h>

#include "ai/damage_manager.h"
#include "ai/ragdoll_settings.h"
#include "inventory/pick_up_item.h"
#include "platform/physics/rigidbody.h"
#include "soldier_scene.h"

namespace soldier_test {
namespace {

using Korvane::AI::PoolingManager;
using Korvane::AI::PoolObjectType;
using Korvane::Generic::InventoryType;

class Pool : public SoldierScene {
protected:
    // Looks the instance up on every call, so it follows a pool that was destroyed and rebuilt
    // during a test.
    PoolingManager& Manager() { return *PoolingManager::Instance(); }
    // The reference points into the manager's own list of pools. Erasing from that list shifts its
    // elements, so a reference taken earlier must not be used afterwards.
    PoolingManager::PoolObject& PoolOf(PoolObjectType type) {
        for (auto& p : Manager().pools)
            if (p.typeOfObject == type) return p;
        // There is no pool to refer to, so the exception fails the test at once.
        throw std::logic_error("no pool");
    }
};

TEST_F(Pool, TwoRequestsWithOneFreeCopyGiveItThenAGrownCopy) {
    auto& bullets = PoolOf(PoolObjectType::Bullet);
    ASSERT_EQ(bullets.list.size(), 20u);
    // Switches on copies 1 to 19 and leaves only copy 0 free, which makes the first request's
    // answer certain.
    for (std::size_t i = 1; i < bullets.list.size(); ++i) bullets.list[i]->SetActive(true);
    engine::GameObject* first = Manager().getPoolGameObject(PoolObjectType::Bullet, {1, 2, 3}, {});
    ASSERT_EQ(first, bullets.list[0].Get());
    EXPECT_EQ(first->transform.Position(), (Vector3{1, 2, 3}));
    // Without this the copy would still be free and the second request could return it again
    // instead of growing the pool.
    first->SetActive(true);
    engine::GameObject* second = Manager().getPoolGameObject(PoolObjectType::Bullet, {4, 5, 6}, {});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(bullets.list.size(), 21u);
    EXPECT_EQ(bullets.list.back().Get(), second);
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(second->name, "Bullet");
    EXPECT_EQ(Manager().poolObject.Get(), second);
}

// The pool starts with three soldiers. Requests 0 to 2 use those, and each dies before the next
// request. Request 3 finds only dead entries and appends a copy, and so does request 4, so the
// list ends at five entries, none alive.
TEST_F(Pool, KilledSoldiersAreNotFreedSoTheFourthAndFifthSpawnAreNewCopies) {
    auto& soldiers = PoolOf(PoolObjectType::Enemy);
    ASSERT_EQ(soldiers.list.size(), 3u);
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* go =
            Manager().getPoolGameObject(PoolObjectType::Enemy, {float(i) * 3, 0, -5}, {});
        ASSERT_NE(go, nullptr);
        go->SetActive(true);
        auto* enemy = go->GetComponent<Enemy>();
        ASSERT_NE(enemy, nullptr);
        // A pooled soldier's activation puts its agent on the mesh where it was placed.
        ASSERT_TRUE(enemy->agent->IsOnNavMesh()) << i;
        EXPECT_NEAR(enemy->transform.Position().x, float(i) * 3, 0.05f);
        Korvane::AI::DamageDetail kill;
        kill.damageValue = 1000;
        enemy->ApplyDamage(kill);
        world.Step();
    }
    EXPECT_EQ(soldiers.list.size(), 5u);
    for (auto& entry : soldiers.list) EXPECT_FALSE(entry.Alive());
}

TEST_F(Pool, AMissingKindOrTemplateGivesNoneAndTheCallerGoesOn) {
    auto& boxes = PoolOf(PoolObjectType::PickUpItem);
    // With every box in use the pool has to grow, and only then does it miss the template removed
    // on the next line.
    for (auto& b : boxes.list) b->SetActive(true);
    boxes.prefab = {};
    engine::Log::Clear();
    EXPECT_EQ(Manager().getPoolGameObject(PoolObjectType::PickUpItem, {}, {}), nullptr);
    EXPECT_TRUE(engine::Log::Contains("pool has no template"));

    // The index relies on the order in which the content builds its pools, so a change there must
    // be followed here. This also ends the use of the boxes reference above.
    Manager().pools.erase(Manager().pools.begin() + 4);  // the ragdolls
    EXPECT_EQ(Manager().getPoolGameObject(PoolObjectType::EnemyRagdoll, {}, {}), nullptr);
    // A soldier still dies, and still counts, without a body.
    Enemy& soldier = SpawnSoldier({0, 0, 0});
    world.Step();
    Korvane::AI::DamageDetail kill;
    kill.damageValue = 500;
    soldier.ApplyDamage(kill);
    EXPECT_TRUE(soldier.isDied);
    EXPECT_EQ(soldier.dead.Get(), nullptr);
    EXPECT_EQ(waves->killed, 1);
    EXPECT_TRUE(engine::Log::Contains("dies without one"));
}

TEST_F(Pool, TheInstanceIsLookedUpAgainOnceTheCachedOneIsDestroyed) {
    PoolingManager* first = PoolingManager::Instance();
    ASSERT_NE(first, nullptr);
    engine::Destroy(first->gameObject);
    world.Step();
    EXPECT_EQ(PoolingManager::Instance(), nullptr);
    // Built with one soldier where the fixture built three, so the size of 1 checked at the end
    // proves the new pool is the one being read.
    korvane::content::BuildPool(1);
    world.Step();
    PoolingManager* second = PoolingManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->Control(), nullptr);
    EXPECT_EQ(PoolOf(PoolObjectType::Enemy).list.size(), 1u);
}

// Follows one death through two pools: the head shot takes a ragdoll, the ragdoll copies the
// soldier's pose and gear and keeps the drops, and some three seconds later it gives way to a box
// holding them.
TEST_F(Pool, ADeadSoldiersRagdollAndBoxComeFromThePoolAndGoBack) {
    Enemy& soldier = SpawnSoldier({0, 0, 0}, "Assault");  // wears a helmet
    Armed();
    PutPlayer({0, 0, 6});
    soldier.onDeathDropList = {InventoryType::Health, InventoryType::Armor, InventoryType::Foods};
    auto& ragdolls = PoolOf(PoolObjectType::EnemyRagdoll);
    // Noted before the shot, because the death takes the first free ragdoll and switches it on.
    engine::GameObject* expectedBody = ragdolls.list[0].Get();
    auto* head = soldier.transform.Find("Head/HeadPart")->GetComponent<Korvane::AI::DamageManager>();
    head->ApplyDamage(200, &player->transform, false, InventoryType::Sniper);

    ASSERT_EQ(soldier.dead.Get(), expectedBody);
    auto* ragdoll = expectedBody->GetComponent<Korvane::AI::RagdollSettings>();
    EXPECT_TRUE(expectedBody->ActiveSelf());
    // The soldier offers three kinds and the body keeps two. Which two is not checked.
    EXPECT_EQ(ragdoll->dropItemList.size(), 2u);
    EXPECT_TRUE(expectedBody->transform.Find("Head/Helmet")->gameObject.ActiveSelf());
    // Reads as a match: the body shows its vest exactly when the soldier shows his.
    EXPECT_FALSE(expectedBody->transform.Find("Spine/Vest")->gameObject.ActiveSelf() !=
                 soldier.transform.Find("Spine/Vest")->gameObject.ActiveSelf());
    EXPECT_EQ(expectedBody->transform.Find("Head")->Position(), soldier.transform.Find("Head")->Position());

    auto& boxes = PoolOf(PoolObjectType::PickUpItem);
    // The checks at 2.9 s and 3.1 s bracket the change: first the body is there and no box is,
    // then the body is gone and the box is on.
    world.StepSeconds(2.9f);
    EXPECT_TRUE(ragdolls.list[0].Alive());
    for (auto& b : boxes.list) EXPECT_FALSE(b->ActiveSelf());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(ragdolls.list[0].Alive());
    engine::GameObject* box = boxes.list[0].Get();
    ASSERT_TRUE(box->ActiveSelf());
    auto* drop = box->GetComponent<Korvane::Inventory::PickUpItem>();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->pickUpItems.size(), 2u);
    EXPECT_EQ(drop->modelType, Korvane::Inventory::PickUpItem::ModelType::MysteryBox);
    EXPECT_TRUE(drop->models[Korvane::Inventory::PickUpItem::ModelType::MysteryBox]->ActiveSelf());
    EXPECT_EQ(box->transform.Rotation(), engine::Quaternion::Identity());

    // Emptied, the box is free again: the next drop takes the same copy.
    auto items = drop->pickUpItems;
    for (auto kind : items) drop->Picked(kind, 1);
    EXPECT_TRUE(drop->pickUpItems.empty());
    world.StepSeconds(1.1f);  // the take effect plays out before the box goes
    EXPECT_FALSE(box->ActiveSelf());
    EXPECT_EQ(Manager().getPoolGameObject(PoolObjectType::PickUpItem, {}, {}), box);
}

class Ragdoll : public SoldierScene {
protected:
    // Switching the copy on takes it out of the free ones, so a second call in the same test
    // returns a different body.
    Korvane::AI::RagdollSettings& Body(Vector3 at) {
        auto* go = PoolingManager::Instance()->getPoolGameObject(PoolObjectType::EnemyRagdoll, at, {});
        go->SetActive(true);
        return *go->GetComponent<Korvane::AI::RagdollSettings>();
    }
};

TEST_F(Ragdoll, AnExplosionPushesEveryBoneAwayFromBelowTheBlast) {
    Enemy& soldier = SpawnSoldier({0, 0, 0});
    world.Step();
    auto& ragdoll = Body({0, 0, 0});
    auto& blast = engine::GameObject::Create("Blast");
    blast.transform.SetPosition({0, 0, -3});
    ragdoll.UpdateTransform(&soldier.transform, soldier.transform.Find("Spine/SpinePart"), &blast.transform,
                            true);
    // Impulses of 10 to 14 on bones of 4 and 10 kg, along (0, 2.5, 3) from 2.5 m below the blast.
    for (auto* rb : ragdoll.GetComponentsInChildren<engine::Rigidbody>()) {
        // Velocity times mass gives back the impulse, so the 4 kg and 10 kg bones can be held to
        // the same range, 12 give or take 2. The world is not stepped after the push, so gravity
        // has not changed the velocities yet.
        Vector3 v = rb->Velocity() * rb->mass;
        EXPECT_NEAR(v.Magnitude(), 12, 2.01f) << rb->gameObject.name;
        // The ratio of the components checks the direction alone, whatever strength between 10 and
        // 14 the bone received.
        EXPECT_NEAR(v.y / v.z, 2.5f / 3, 1e-3f) << rb->gameObject.name;
        EXPECT_NEAR(v.x, 0, 1e-4f) << rb->gameObject.name;
    }
}

TEST_F(Ragdoll, AShotPushesOnlyTheBoneOfTheHitPartAndNoDirectionPushesNothing) {
    Enemy& soldier = SpawnSoldier({0, 0, 0});
    world.Step();
    auto& ragdoll = Body({0, 0, 0});
    auto& shooter = engine::GameObject::Create("Shooter");
    shooter.transform.SetPosition({0, 1.3f, -6});
    // With no sphere cast hit to choose a bone, the hit part decides: SpinePart leads to the bone
    // named Spine.
    ragdoll.hitMask = 0;  // the sphere cast meets nothing
    ragdoll.UpdateTransform(&soldier.transform, soldier.transform.Find("Spine/SpinePart"), &shooter.transform,
                            false);
    for (auto* rb : ragdoll.GetComponentsInChildren<engine::Rigidbody>()) {
        // The push runs from the shooter to the root, along (0, -1.3, 6). Its length is about
        // 6.14, so the Z share of the force is 6 / 6.14, or about 0.98.
        if (rb->gameObject.name == "Spine")
            EXPECT_NEAR(rb->Velocity().z * rb->mass, ragdoll.force * 6 / std::hypot(6.0f, 1.3f), 1e-3f);
        else
            EXPECT_EQ(rb->Velocity(), Vector3::Zero()) << rb->gameObject.name;
    }

    // A hit at the root's own position gives no direction: the body falls, unpushed.
    auto& still = Body({10, 0, 0});
    auto& root = engine::GameObject::Create("AtRoot");
    root.transform.SetPosition({10, 0, 0});
    // No soldier is passed, so there is no pose to copy. The direction must come out as exactly
    // zero; a NaN from scaling a zero vector would fail the comparison.
    still.UpdateTransform(nullptr, &root.transform, &root.transform, false);
    EXPECT_EQ(still.attackerDirection, Vector3::Zero());
    for (auto* rb : still.GetComponentsInChildren<engine::Rigidbody>())
        EXPECT_EQ(rb->Velocity(), Vector3::Zero()) << rb->gameObject.name;
}

}  // namespace
}  // namespace soldier_test
