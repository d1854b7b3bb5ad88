#pragma once
// The player's input as the kit reads it every frame. The game's input component derives
// from it and sets the flags and axes; the ones this game never sets keep their defaults.

#include "platform/runtime/math.h"

namespace engine::fps {

class InputSource {
public:
    virtual ~InputSource() = default;

    float moveX = 0;
    float moveY = 0;
    bool fireHold = false;
    bool reloadPress = false;
    bool jumpPress = false;
    bool crouchHold = false;  // the walker toggles crouch on its rising edge
    bool proneHold = false;   // and prone likewise
    bool sprintHold = false;
    bool zoomHold = false;
    bool grenadeHold = false;  // the weapon manager throws while it is held
    bool selectNextPress = false;
    bool selectPrevPress = false;
    float deadzone = 0.2f;  // stick values below this count as 0

    // Never set by this game.
    bool firePress = false;
    bool fireModePress = false;
    bool jumpHold = false;
    bool zoomPress = false;
    bool leanLeftHold = false;
    bool leanRightHold = false;
    bool useHold = false;
    bool usePress = false;
    bool usePressUp = false;
    bool toggleCameraHold = false;
    bool toggleCameraDown = false;
    bool deadzonePress = false;
    bool meleePress = false;
    bool flashlightPress = false;
    bool holsterPress = false;
    bool dropPress = false;
    bool bulletTimePress = false;
    bool moveHold = false;
    bool movePress = false;
    bool throwHold = false;
    bool helpPress = false;
    bool menuPress = false;
    bool pausePress = false;
    bool selectGrenPress = false;
    bool selectWeap1Press = false;
    bool selectWeap2Press = false;
    bool selectWeap3Press = false;
    bool selectWeap4Press = false;
    bool selectWeap5Press = false;
    bool selectWeap6Press = false;
    bool selectWeap7Press = false;
    bool selectWeap8Press = false;
    bool selectWeap9Press = false;
    bool selectWeap0Press = false;
    float mouseWheel = 0;
    bool leftHold = false;
    bool rightHold = false;
    bool backHold = false;
    float moveXButton = 0;
    float moveYButton = 0;
    Vector2 moveInput;
    Vector2 lookInput;
    float lookX = 0;
    float lookY = 0;
    bool xboxDpadLeftHold = false;
    bool xboxDpadRightHold = false;
    bool xboxDpadUpHold = false;
    bool xboxDpadDownHold = false;
    bool xboxDpadLeftPress = false;
    bool xboxDpadRightPress = false;
    bool xboxDpadUpPress = false;
    bool xboxDpadDownPress = false;
    bool xbdpLstate = false;
    bool xbdpRstate = false;
    bool xbdpUstate = false;
    bool xbdpDstate = false;
};

}  // namespace engine::fps
