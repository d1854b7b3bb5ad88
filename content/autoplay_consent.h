#pragma once
// The player bot's answers to the service layer's prompts (age, privacy policy, IP address)
// and its closing of the cross-promotion interstitial, pressed on screen as a player would.

#include "platform/runtime/routine.h"

namespace korvane::content {

// Runs for the whole session on the bot's object.
engine::Routine AnswerServicePrompts();

}  // namespace korvane::content
