#pragma once
// When the player's saves and settings reach the disk. Every commit is in the stores' logs before
// its frame ends, so a killed process loses nothing; the slow disk sync runs on the stores'
// workers a few seconds after a change and at each level's end, and on quit the game waits for
// it. A power cut can lose the commits of the last kSyncDelay seconds of play before a sync.

namespace korvane::content {

class SaveSync {
public:
    static constexpr double kSyncDelay = 5.0;  // unscaled seconds from a change to its sync

    // Called at the end of every frame.
    static void AfterFrame();
    // Syncs both stores and waits; false (and a log line) when a sync failed.
    static bool Now();
    static void Reset();
};

}  // namespace korvane::content
