/*
 * Frees a hostage and sends it away. Rescue(bool) opens or stops the gradual recovery, which calls
 * Rescue() when full; Rescue() can also be called directly. It then picks between RunAway and a
 * delayed Leave, depending on hasTarget.
 */
#include "mission/hostage_rescue.h"

#include "core/dialog.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/runtime/time.h"

namespace Korvane::Mission {

void HostageRescue::Start() {
    agent = GetComponent<engine::NavMeshAgent>();
    anim = GetComponent<engine::Animator>();
    isRescue = false;
    if (anim) {
        anim->SetBool("IsRescue", false);
        anim->SetFloat("Blend", static_cast<float>(animationIndex));
    }
    if (particleObj) particleObj->SetActive(true);
}

void HostageRescue::Rescue(bool isTrue) {
    isTrigger = isTrue;
    // Restarting through the handle replaces an earlier recovery, so stepping out and back in does
    // not fill tempHealth at double speed.
    if (!isRescue && isTrigger && gameObject.ActiveInHierarchy()) RestartCoroutine(recovery_, Recovery());
}

engine::Routine HostageRescue::Recovery() {
    while (!isRescue && isTrigger) {
        // With the default speed 1 and recoveryHealth 50, this takes about 50 s in total, and time
        // from earlier visits counts.
        tempHealth += recoverySpeed * engine::Time::DeltaTime();
        co_await engine::NextFrame();
        if (tempHealth >= recoveryHealth) Rescue();
    }
}

void HostageRescue::Rescue() {
    // The mission and the recovery can both get here; the second call does nothing, so the thanks
    // and the departure happen once.
    if (isRescue) return;
    isRescue = true;
    if (particleObj) particleObj->SetActive(false);
    if (anim) anim->SetBool("IsRescue", true);
    if (auto* dialog = Controller::Dialog::Instance())
        dialog->Show("Rescue", nullptr, nullptr, "Thanks You Commandor for helping me.", nullptr, false);
    // An inactive hostage is marked as freed but starts no run or delayed leave.
    if (!gameObject.ActiveInHierarchy()) return;
    if (hasTarget)
        StartCoroutine(RunAway());
    else
        Invoke("Leave", &HostageRescue::Leave, kStayAfterRescue);
}

void HostageRescue::Leave() {
    gameObject.SetActive(false);
}

engine::Routine HostageRescue::RunAway() {
    co_await engine::Seconds(kRunDelay);
    engine::NavMeshAgent* walker = agent.Get();
    engine::Transform* point = targetPoint.Get();
    if (!walker || !point) co_return;
    walker->SetDestination(point->Position());
    if (walker->PathStatus() != engine::NavMeshPathStatus::Complete) co_return;
    if (anim) anim->SetTrigger("Run");
    // The agent is looked up anew at each poll because it may vanish during the walk. The 0.2
    // margin accepts a near arrival: with a stopping distance of 1, anything under 1.2 counts.
    co_await engine::Until([this] {
        engine::NavMeshAgent* a = agent.Get();
        return a && a->Enabled() && a->RemainingDistance() < a->stoppingDistance + 0.2f;
    });
    if (agent) agent->isStopped = true;
    gameObject.SetActive(false);
}

}  // namespace Korvane::Mission
