/*
 * Maps a hit location to a fixed string for traces; values outside the enum give "None" too.
 */
#include "ai/body_part.h"

namespace Korvane::AI {

const char* BodyPartName(BodyPart part) {
    switch (part) {
        case BodyPart::Head:
            return "Head";
        case BodyPart::Leg:
            return "Leg";
        case BodyPart::Body:
            return "Body";
        case BodyPart::None:
            break;
    }
    return "None";
}

}  // namespace Korvane::AI
