/*
 * Places children by their rank among those shown, so sibling order alone decides the result.
 */
#include "content/list_layout.h"

#include "platform/ui/rect_transform.h"

namespace korvane::content {

void ListLayout::Arrange() {
    int placed = 0;
    int lineLength = perLine > 0 ? perLine : 1;
    for (int i = 0; i < transform.ChildCount(); ++i) {
        engine::Transform* child = transform.GetChild(i);
        if (!child || !child->gameObject.ActiveSelf() || child->gameObject.IsDestroyPending()) continue;
        int line = placed / lineLength, at = placed % lineLength;
        engine::RectTransform::Of(child->gameObject)
            .SetAnchoredPosition(first + step * static_cast<float>(at) + lineStep * static_cast<float>(line));
        ++placed;
    }
}

}  // namespace korvane::content
