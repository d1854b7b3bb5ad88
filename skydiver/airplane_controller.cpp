/*
 * Flies the airplane along its route in fixed steps and pushes the sky diver out near the end.
 * While isStart is set, FixedUpdate runs one step of currentState: Idle goes straight to Target,
 * RunWay leads to Up and from there through SwitchControl to Target, Fly also ends in Target, and
 * Target ends in Jump with the airplane switched off. Advance leaves distance and tempTime for the
 * rest of the step to test and turn by, so it has to come first; TurnTowards leaves the heading in
 * lookRotation.
 */
#include "skydiver/airplane_controller.h"

#include "core/mm_item.h"
#include "core/screen_fader.h"
#include "platform/render/line_renderer.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "skydiver/sky_diver.h"

namespace Korvane::SkyDiver {

using engine::Quaternion;
using engine::Vector3;

void AirplaneController::Awake() {
    if (auto* diver = SkyDiver::Instance())
        diver->airplaneControls = this;
    else
        engine::Log::Error("AirplaneController: no sky diver to carry");
}

bool AirplaneController::HasTarget(const char* use) {
    if (targetPoint && startPoint) return true;
    if (!warnedTarget_)
        engine::Log::Error(std::string("AirplaneController: no start or target point for ") + use +
                           "; the airplane stays where it is");
    warnedTarget_ = true;
    return false;
}

// Turns speed into a Lerp fraction of the remaining way. At speed 50 and a step of 0.02 s the
// airplane covers 1 unit: with 100 left the fraction is 0.01, with 50 left 0.02, so the pace stays
// even when goal and way point are the same.
void AirplaneController::Advance(Vector3 wayPoint, Vector3 goal) {
    distance = Vector3::Distance(transform.LocalPosition(), wayPoint);
    // On the way point itself there is no fraction to take; the last one stands.
    if (distance > engine::Mathf::Epsilon) tempTime = engine::Time::FixedDeltaTime() * speed / distance;
    transform.SetLocalPosition(Vector3::Lerp(transform.LocalPosition(), goal, tempTime));
}

void AirplaneController::TurnTowards(Vector3 from, Vector3 to) {
    Vector3 along = to - from;
    // Standing on the point there is no heading to take; the last one stands.
    if (along.SqrMagnitude() > engine::Mathf::Epsilon)
        lookRotation = Quaternion::LookRotation(along.Normalized());
}

void AirplaneController::FixedUpdate() {
    if (!isStart) return;
    switch (currentState) {
        case States::Idle:
            StepIdle();
            break;
        case States::RunWay:
            Advance(forward, endPos);
            if (distance <= 1) {
                endPos = upPosition;
                TurnTowards(transform.LocalPosition(), upPosition);
                currentState = States::Up;
            }
            break;
        case States::Up:
            Advance(upPosition, endPos);
            transform.SetLocalRotation(Quaternion::Lerp(transform.LocalRotation(), lookRotation, tempTime));
            if (distance <= flyingHeight && !isDone) {
                // The distance can stay under flyingHeight for many steps; isDone lets just the
                // first of them start the hand-over.
                isDone = true;
                // SwitchControl waits for the fader's Switch event; with no fader it is called
                // directly.
                Controller::ScreenFader::Switch.Add(this, &AirplaneController::SwitchControl);
                if (auto* fader = Controller::ScreenFader::Instance())
                    fader->Fade(0.1f);
                else
                    SwitchControl();
            }
            break;
        case States::Fly:
            Advance(flyPosition, endPos);
            transform.SetLocalRotation(Quaternion::Lerp(transform.LocalRotation(), lookRotation, tempTime));
            // The points are checked on arrival; if one is missing the state stays Fly and the
            // check repeats in the next step.
            if (distance <= 1 && HasTarget("the level flight")) {
                endPos = targetPoint->LocalPosition();
                if (auto* fader = Controller::ScreenFader::Instance()) fader->Fade(0);
                TurnTowards(transform.LocalPosition(), endPos);
                currentState = States::Target;
            }
            break;
        case States::Target: {
            if (!HasTarget("the flight")) return;
            Vector3 goal = targetPoint->LocalPosition();
            // Within 1 unit the flight ends. Between that and 10 units JumpButton is called in
            // each step until Jump sets isJumped.
            Advance(goal, goal);
            if (distance <= 1) {
                isStart = false;
                ShowLine(false);
                currentState = States::Jump;
                gameObject.SetActive(false);
            } else if (!isJumped && distance < 10) {
                // The diver has not jumped: it is pushed out.
                if (auto* diver = SkyDiver::Instance()) diver->JumpButton();
            }
            break;
        }
        case States::Jump:
            break;
    }
}

void AirplaneController::StepIdle() {
    if (!HasTarget("the take-off")) return;
    ShowLine(true);
    isJumped = false;
    // Position comes first: the heading below is taken from the start point, not from wherever the
    // airplane stood before.
    transform.SetPosition(startPoint->Position());
    transform.SetLocalRotation(startPoint->LocalRotation());
    TurnTowards(transform.Position(), targetPoint->Position());
    transform.SetRotation(lookRotation);
    TrackOnMiniMap(gameObject, MiniMap::MM_ItemType::AirPlane);
    if (auto* diver = SkyDiver::Instance()) {
        if (cameraPoint)
            diver->ChangeCamerPosition(*cameraPoint);
        else
            engine::Log::Error("AirplaneController: no camera point for the follow rig");
    }
    currentState = States::Target;
}

void AirplaneController::SwitchControl() {
    // Removed first, or a later fade for another reason would run this hand-over again.
    Controller::ScreenFader::Switch.Remove(this, &AirplaneController::SwitchControl);
    if (!HasTarget("the hand-over after the climb")) return;
    endPos = targetPoint->LocalPosition();
    Vector3 p = transform.LocalPosition();
    // Taking the target's height before the heading makes that heading level, so the airplane
    // flies on without climbing.
    transform.SetLocalPosition({p.x, endPos.y, p.z});
    TurnTowards(transform.LocalPosition(), endPos);
    transform.SetLocalRotation(lookRotation);
    currentState = States::Target;
}

void AirplaneController::ShowLine(bool show) {
    if (!lineRenderer) return;
    engine::Transform& line = lineRenderer->transform;
    if (show) {
        if (line.ChildCount() < 2 || !startPoint || !targetPoint) {
            engine::Log::Error("AirplaneController: the path line needs two end children and both points");
        } else {
            if (lineRenderer->PositionCount() < 2) lineRenderer->SetPositionCount(2);
            engine::Transform* from = line.GetChild(0);
            engine::Transform* to = line.GetChild(1);
            // Just x and z come from the point; each end child keeps its own height, and the line
            // is drawn there.
            from->SetPosition({startPoint->Position().x, from->Position().y, startPoint->Position().z});
            lineRenderer->SetPosition(0, from->Position());
            to->SetPosition({targetPoint->Position().x, to->Position().y, targetPoint->Position().z});
            lineRenderer->SetPosition(1, to->Position());
        }
    }
    lineRenderer->gameObject.SetActive(show);
}

void AirplaneController::Jump() {
    isJumped = true;
    ShowLine(false);
}

void AirplaneController::WingsRotation() {
    // Scaled by frame time, rotation is an amount per second: 500 over a 0.02 s frame turns the
    // wing by 10.
    for (auto& wing : wings)
        if (wing.wingTransform) wing.wingTransform->Rotate(wing.rotation * engine::Time::DeltaTime());
}

}  // namespace Korvane::SkyDiver
