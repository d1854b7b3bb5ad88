#pragma once
// The HUD's panel of the running mission: title, icon, step counter, distance to the target
// and the countdown. It owns the time limit: at time-out it freezes the level and offers a
// video that continues the mission, else the level fails.

#include <memory>
#include <string>

#include "mission/mission_detail.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/routine.h"
#include "platform/web/time_span.h"

enum class RewardVideoResults : int;
enum class RewardType : int;

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Korvane::GamePlay {
class GameplayUIController;
}

namespace Korvane::Mission {

class MissionUIDetail : public engine::Behaviour {
public:
    static constexpr float kDecisionSeconds = 10;
    static constexpr int kContinueSeconds = 120;

    bool isOneText = false;
    bool isMissionStart = false;
    engine::Ref<engine::Text> timerText;
    engine::TimeSpan timeSpan;
    engine::Ref<engine::Text> counterText;
    engine::Ref<engine::Text> distanceText;
    engine::Ref<engine::Transform> playerTransform;
    engine::Ref<engine::Transform> targetTransform;
    bool isDistance = false;
    float _distance = 0;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Image> iconImage;
    float timeDelay = 0;
    float currentTime = 0;
    float totalTime = 0;

    void OnDestroy() override;

    void StartMission(const MissionDetail& detail);
    void UpdateMission(const MissionDetail& detail);
    void ShowTime(float timeSec);
    void ShowCounter(int currentNo, int maxNo);
    void ShowTitle(const std::string& title);
    void SetIcon(std::shared_ptr<engine::Sprite> iconSprite);

    // The time is up and the level waits for the player's decision or the video.
    bool TimeOverPending() const { return timeOver_; }

private:
    void ShowDistance();
    void StartTime(float total);
    engine::Routine TimeCounter();
    bool Timer();
    void TimeEnd();
    void TimeEnds();
    void EndMission();
    void WatchVideo();
    void RewardedVideoFinesh(RewardVideoResults result, RewardType type, int value);
    // Lets go of the HUD countdown, the dialog's buttons and the video callback.
    void ReleaseTimeOver();
    bool TimeOverShown() const;
    void HideTimeOver();

    engine::RoutineHandle counting_;
    engine::Ref<GamePlay::GameplayUIController> timerHud_;
    bool timeOver_ = false;
    bool videoRequested_ = false;
};

}  // namespace Korvane::Mission
