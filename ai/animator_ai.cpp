/*
 * Turns calls from the soldier's logic into animator parameters, triggers and layer weights, plus
 * direct rotations of three bones. The methods keep no pose of their own: a call made while the
 * animator or bone handle is empty writes nothing to it, so calls before SetAnimator are lost, not
 * queued. LerpArmsLayer differs in timing, since it starts a coroutine that works out the arms
 * layer weight from the frame time.
 */
#include "ai/animator_ai.h"

#include <cmath>

#include "platform/runtime/time.h"

namespace Korvane::AI {

using engine::Animator;

void AnimatorAI::Move(float x, float y) {
    if (Animator* a = animator.Get()) {
        a->SetFloat(moveXString, x);
        a->SetFloat(moveYString, y);
    }
}

void AnimatorAI::MoveState(int stateId) {
    if (Animator* a = animator.Get()) a->SetInteger(moveStateString, stateId);
}

void AnimatorAI::MoveDirection(int index) {
    if (Animator* a = animator.Get()) a->SetInteger(moveDirectionString, index);
}

void AnimatorAI::ForwardSpeed(float speed) {
    if (Animator* a = animator.Get()) a->SetFloat(forwardSpeedString, speed);
}

void AnimatorAI::StrafeAmmount(float ammount) {
    // The damped overload eases towards the value over dampTime, so one call does not reach it; it
    // has to be repeated every frame.
    if (Animator* a = animator.Get())
        a->SetFloat(strafeAmmountString, ammount, dampTime, engine::Time::DeltaTime());
}

void AnimatorAI::ProneTransition(int transitionID) {
    if (Animator* a = animator.Get()) a->SetInteger(proneTransitionString, transitionID);
}

void AnimatorAI::Swim(float blendValue) {
    if (Animator* a = animator.Get()) a->SetFloat(swimgString, blendValue);
}

void AnimatorAI::ShotgunAnimation(bool isTrue) {
    if (Animator* a = animator.Get()) a->SetBool(shotgunAnimString, isTrue);
}

void AnimatorAI::OffHandMeleeBash(bool isTrue) {
    if (Animator* a = animator.Get()) a->SetBool(offHandMeleeBashString, isTrue);
}

void AnimatorAI::RpgAnimation(bool isPlay) {
    if (Animator* a = animator.Get()) a->SetBool(rpgString, isPlay);
}

void AnimatorAI::ArmsState(int index) {
    if (Animator* a = animator.Get()) a->SetInteger(armsStateString, index);
}

void AnimatorAI::WeaponType(int index) {
    if (Animator* a = animator.Get()) a->SetInteger(weaponTypeString, index);
}

void AnimatorAI::Pull() {
    if (Animator* a = animator.Get()) a->SetTrigger(pulleString);
    // The pull plays on the upper body layer, which shows nothing at weight 0; SelectWeapon sets
    // it back to 0 later.
    SetUpperBodyLayer(1);
}

void AnimatorAI::ThrowGrenade() {
    SetUpperBodyLayer(1);
    if (Animator* a = animator.Get()) a->SetTrigger(throwString);
}

void AnimatorAI::Fire() {
    ArmsState(2);
    if (Animator* a = animator.Get()) a->SetTrigger(fireString);
}

void AnimatorAI::EquipWeapon() {
    if (Animator* a = animator.Get()) a->SetTrigger(equipWeaponString);
}

void AnimatorAI::OnHit() {
    if (Animator* a = animator.Get()) a->SetTrigger(onHitString);
}

void AnimatorAI::SetArmsLayer(float index) {
    if (Animator* a = animator.Get()) a->SetLayerWeight(armsLayerId, index);
}

void AnimatorAI::SetUpperBodyLayer(float index) {
    if (Animator* a = animator.Get()) a->SetLayerWeight(upperBodyLayerId, index);
}

void AnimatorAI::LerpArmsLayer() {
    // LerpLayerValue reads the layer from this field, so it must be set before the routine starts.
    currentLayerIndex = armsLayerId;
    if (gameObject.ActiveInHierarchy()) RestartCoroutine(lerping_, LerpLayerValue());
}

void AnimatorAI::SetHeadEulerAngle(engine::Vector3 eularAngle) {
    if (auto* bone = headBone.Get()) bone->SetEulerAngles(eularAngle);
}

void AnimatorAI::SetSpineEulerAngle(engine::Vector3 eularAngle) {
    if (auto* bone = spineBone.Get()) bone->SetEulerAngles(eularAngle);
}

void AnimatorAI::SetChestRotation(engine::Quaternion rotation) {
    if (auto* bone = chestBone.Get()) bone->SetRotation(rotation);
}

bool AnimatorAI::SweepWeight(float frameTime, float& weight) {
    // The negated test also rejects NaN, for which every ordering comparison is false. A frame
    // time of zero leaves weight untouched.
    if (!(frameTime > 0) || !std::isfinite(frameTime)) return false;
    // The rise always ends at 1, so only the fall decides what is left; a step too small to
    // move a float ends it instead of sweeping for ever.
    const float fall = frameTime * 0.5f;
    float last = 1;
    // A frame of 0.6 seconds falls by 0.3 through 1, 0.7, 0.4 and 0.1, leaving about 0.1. A frame
    // above 2 seconds leaves 1, as the first step already passes zero.
    for (float w = 1; w >= 0; w -= fall) {
        last = w;
        if (w - fall == w) break;
    }
    weight = last;
    return true;
}

engine::Routine AnimatorAI::LerpLayerValue() {
    // The sweep runs inside one frame, so only the weight it leaves can be seen.
    float weight = 0;
    if (SweepWeight(engine::Time::DeltaTime(), weight)) {
        if (Animator* a = animator.Get()) a->SetLayerWeight(currentLayerIndex, weight);
    }
    co_await engine::NextFrame();
}

}  // namespace Korvane::AI
