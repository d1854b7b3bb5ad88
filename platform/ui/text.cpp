/*
 * Lets the base graphic add its vertices only for non-empty text.
 */
#include "platform/ui/text.h"

namespace engine {

void Text::PopulateMesh(std::vector<UiVertex>& vertices) {
    if (!text.empty()) Graphic::PopulateMesh(vertices);
}

}  // namespace engine
