#include "scenes/kit/progress_bar.h"

#include <algorithm>

#include "scenes/kit/reading_side.h"

namespace zalvoria::kit {

GameObject& MakeProgressBar(World& world, GameObject* parent, std::string name, const Box& box,
                            float fraction, Color fill) {
    GameObject& bar = MakeShape(world, parent, std::move(name), box, colour::track,
                                Shape::roundedRectangle, box.size.y / 2);
    MakeShape(world, &bar, "Fill", {{0, 0}, box.size}, fill, Shape::roundedRectangle,
              box.size.y / 2);
    SetProgress(bar, fraction);
    return bar;
}

void SetProgress(GameObject& bar, float fraction) {
    GameObject* fill = bar.Find("Fill");
    if (!fill) {
        return;
    }
    const float t = std::clamp(fraction, 0.0f, 1.0f);
    // The fill never gets narrower than its own round ends, so a small start still shows.
    const float width = std::max(bar.size.y * (t > 0 ? 1.0f : 0.0f), bar.size.x * t);
    fill->size = {width, bar.size.y};
    // It fills from where reading starts.
    const float start = RunsFromRight() ? 1.0f : -1.0f;
    fill->localPosition = {start * (bar.size.x / 2 - width / 2), 0};
    fill->SetActive(t > 0);
}

}  // namespace zalvoria::kit
