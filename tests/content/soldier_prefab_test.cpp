/*
 * Checks SoldierKinds::Parse from both sides. The first test parses the real soldiers.json and
 * holds its data to rules that the parser's success alone does not show, such as a template
 * carrying the weapon it starts with. The second builds small broken texts from shared valid
 * fragments and expects a message that names the fault.
 */
#include "content/soldier_prefab.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/assets.h"
#include "content/json_fields.h"

namespace {

using korvane::content::SoldierKinds;
using WeaponType = Korvane::AI::Weapon::WeaponType;

// Hands back the text alone. The read's result and error stay here, so a failed read first shows
// when the caller parses.
std::string KindsText() {
    std::string text, error;
    korvane::content::ReadAssetText(korvane::content::Assets::DefaultFolder() + "/soldiers.json", text,
                                    error);
    return text;
}

TEST(SoldierKinds, TheAssetArmsEveryTemplateAndMakesTheHeadCountMost) {
    SoldierKinds kinds;
    std::string error;
    ASSERT_TRUE(SoldierKinds::Parse(KindsText(), kinds, error)) << error;
    EXPECT_GT(kinds.head, kinds.body);
    EXPECT_GT(kinds.body, kinds.leg);
    for (const auto& t : kinds.templates) {
        EXPECT_FALSE(t.firearms.empty()) << t.name;
        EXPECT_FALSE(t.drops.empty()) << t.name;
        // An RPG may be the starting weapon without being listed among the firearms. For other
        // weapons the list must contain it.
        bool starts = t.startWeapon == WeaponType::RPG;
        for (WeaponType w : t.firearms) starts |= w == t.startWeapon;
        EXPECT_TRUE(starts) << t.name << " starts with a weapon it does not carry";
    }
    // Walks the enum by number up to and including RPG, so a weapon type added after RPG would not
    // be covered until this bound moves.
    for (int i = 0; i <= static_cast<int>(WeaponType::RPG); ++i) {
        auto type = static_cast<WeaponType>(i);
        EXPECT_EQ(kinds.Weapon(type).type, type) << Korvane::AI::Weapon::TypeName(type);
    }
    // Pins a value from the asset, so changing the range there means changing it here too.
    EXPECT_EQ(kinds.Weapon(WeaponType::AK47).range, 20);
    EXPECT_GT(kinds.poolSizes.at(Korvane::AI::PoolObjectType::Enemy), 0);
}

TEST(SoldierKinds, ABrokenAssetNamesItsFault) {
    // Valid fragments shared by the cases, so that a case breaks in one known place. The pool's
    // waveTemplate is "A" to match the template in `one`.
    const std::string pool =
        R"("pool":{"Bullet":1,"Grenade":1,"ExplosionParticle":1,"PickUpItem":1,"EnemyRagdoll":1,
        "Enemy":1,"waveTemplate":"A"})";
    const std::string parts = R"("bodyParts":{"Head":2,"Body":1,"Leg":0.5})";
    const std::string one =
        R"({"name":"A","startWeapon":"Pistol","firearms":["Pistol"],"health":100,"drops":[]})";
    // The full JSON text and a piece of the message it must cause. The case with waveTemplate "B"
    // writes its own pool, because the shared one names a template that exists.
    const struct {
        std::string text;
        const char* fault;
    } cases[] = {
        {"[", "not valid JSON"},
        {"{" + parts + "," + pool + R"(,"templates":[]})", "no soldier templates"},
        {"{" + parts + "," + pool +
             R"(,"templates":[{"name":"A","startWeapon":"Laser","firearms":[],"health":1}]})",
         "no such weapon: Laser"},
        {"{" + parts + "," + pool +
             R"(,"templates":[{"name":"A","startWeapon":"Pistol","firearms":["Pistol"],"health":1,"drops":["Gold"]}]})",
         "unknown item kind"},
        {"{" + parts + "," + pool + R"(,"templates":[)" + one + R"(],"weapons":[{"type":"Pistol","range":0,
             "damage":1,"fireRate":1,"clip":1,"reserve":1,"animtionIndex":2}]})",
         "out of range"},
        {"{" + parts +
             R"(,"pool":{"Bullet":1,"Grenade":1,"ExplosionParticle":1,"PickUpItem":1,"EnemyRagdoll":1,
             "Enemy":1,"waveTemplate":"B"},"templates":[)" +
             one + "]}",
         "not one of the templates: B"},
        {"{" + pool + R"(,"templates":[)" + one + "]}", "'bodyParts' is missing"},
    };
    for (const auto& c : cases) {
        SoldierKinds kinds;
        std::string error;
        EXPECT_FALSE(SoldierKinds::Parse(c.text, kinds, error)) << c.text;
        // Searching for a part leaves the message free to say more, such as where in the asset the
        // fault lies.
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

}  // namespace
