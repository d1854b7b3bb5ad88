#pragma once
// The soldier's animation layer: every operation writes named parameters, fires a trigger
// or sets a layer weight on the soldier's animator. The parameter names are the contract
// with the soldier's animation controller.

#include <string_view>

#include "platform/animation/animator.h"
#include "platform/runtime/game_object.h"

namespace Korvane::AI {

class AnimatorAI : public engine::Behaviour {
public:
    static constexpr int armsLayerId = 1;
    static constexpr int upperBodyLayerId = 2;
    static constexpr float dampTime = 0.4f;

    static constexpr std::string_view strafeAmmountString = "StrafeAmt";
    static constexpr std::string_view moveXString = "MoveX";
    static constexpr std::string_view moveYString = "MoveY";
    static constexpr std::string_view moveDirectionString = "MoveDir";
    static constexpr std::string_view proneTransitionString = "ProneTransition";
    static constexpr std::string_view swimgString = "SwimBlend";
    static constexpr std::string_view moveStateString = "MoveState";
    static constexpr std::string_view forwardSpeedString = "ForwardSpeed";
    static constexpr std::string_view shotgunAnimString = "ShotgunAnim";
    static constexpr std::string_view offHandMeleeBashString = "OffhandMeleeBash";
    static constexpr std::string_view armsStateString = "ArmsState";
    static constexpr std::string_view pulleString = "Pull";
    static constexpr std::string_view throwString = "Throw";
    static constexpr std::string_view fireString = "Fire";
    static constexpr std::string_view weaponTypeString = "WeaponType";
    static constexpr std::string_view rpgString = "RPG";
    static constexpr std::string_view equipWeaponString = "EquipWeapon";
    static constexpr std::string_view onHitString = "OnHit";

    engine::Ref<engine::Transform> headBone;
    engine::Ref<engine::Transform> chestBone;
    engine::Ref<engine::Transform> spineBone;
    int currentLayerIndex = 0;

    virtual void Move(float x, float y);
    virtual void MoveState(int stateId);
    virtual void MoveDirection(int index);
    virtual void ForwardSpeed(float speed);
    virtual void StrafeAmmount(float ammount);
    virtual void ProneTransition(int transitionID);
    virtual void Swim(float blendValue);
    virtual void ShotgunAnimation(bool isTrue);
    virtual void OffHandMeleeBash(bool isTrue);
    virtual void RpgAnimation(bool isPlay);
    virtual void ArmsState(int index);
    virtual void WeaponType(int index);
    virtual void Pull();
    virtual void ThrowGrenade();
    virtual void Fire();
    virtual void EquipWeapon();
    virtual void OnHit();
    virtual void SetArmsLayer(float index);
    virtual void SetUpperBodyLayer(float index);
    virtual void LerpArmsLayer();
    virtual void SetHeadEulerAngle(engine::Vector3 eularAngle);
    virtual void SetSpineEulerAngle(engine::Vector3 eularAngle);
    virtual void SetChestRotation(engine::Quaternion rotation);

    engine::Animator* GetAnimator() const { return animator.Get(); }
    void SetAnimator(engine::Animator* a) { animator = a; }

    // The weight the sweep leaves for a frame time: the last non-negative value of its fall,
    // or none when the frame time cannot move the sweep at all.
    static bool SweepWeight(float frameTime, float& weight);

protected:
    engine::Ref<engine::Animator> animator;

private:
    engine::Routine LerpLayerValue();
    engine::RoutineHandle lerping_;
};

}  // namespace Korvane::AI
