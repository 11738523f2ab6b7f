/*
 * Holds the widgets' state changes and the placement of scrolled or stacked children. The slider
 * and input field store a new value before calling listeners, so a listener already reads it.
 * Typing and deleting both end in SetText, which applies the limit and drops unchanged text.
 */
#include "platform/ui/widgets.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace zalvoria {

bool Button::Click() {
    if (!Clickable()) {
        return false;
    }
    // A binding may replace the list (a scene reload); call a copy.
    auto bindings = onClick;
    for (auto& f : bindings) {
        if (f) {
            f();
        }
    }
    return true;
}

void Slider::SetValue(float v) {
    // std::clamp needs its low bound first, so bounds given in reverse are swapped.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (v == value) {
        return;
    }
    value = v;
    auto listeners = onValueChanged;
    for (auto& f : listeners) {
        if (f) {
            f(value);
        }
    }
}

float ScrollView::SetNormalizedPosition(float v) {
    normalizedPosition = std::clamp(v, 0.0f, 1.0f);
    return normalizedPosition;
}

void ScrollView::Apply() {
    if (!content || !attached()) {
        return;
    }
    const GameObject& view = gameObject();
    GameObject& c = *content;
    // Content shorter than the view has no overflow and stays at the top. With a view of 400 and
    // content of 1000, y goes from 300 at position 1 to -300 at 0.
    const float overflow = std::max(0.0f, c.size.y - view.size.y);
    // Content's top edge meets the view's top edge at 1; its bottom meets the bottom at 0.
    const float top = -view.size.y / 2 + c.size.y / 2;
    c.localPosition.y = top - overflow * (1.0f - normalizedPosition);
}

void InputField::SetText(std::string value) {
    if (characterLimit > 0) {
        // Count code points, not bytes.
        int count = 0;
        std::size_t cut = value.size();
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Only a byte that starts a code point counts, so the cut never splits one: with a
            // limit of 2, "aéb" keeps "aé", three bytes.
            if ((static_cast<unsigned char>(value[i]) & 0xC0) != 0x80) {
                if (count == characterLimit) {
                    cut = i;
                    break;
                }
                ++count;
            }
        }
        value.resize(cut);
    }
    if (value == text) {
        return;
    }
    text = std::move(value);
    auto listeners = onValueChanged;
    for (auto& f : listeners) {
        if (f) {
            f(text);
        }
    }
}

void InputField::Type(const std::string& characters) {
    SetText(text + characters);
}

void InputField::Backspace() {
    if (text.empty()) {
        return;
    }
    std::size_t i = text.size() - 1;
    // Steps back over UTF-8 continuation bytes to the character's first byte.
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
        --i;
    }
    SetText(text.substr(0, i));
}

void InputField::EndEdit() {
    // Cleared first, so listeners see the field without focus.
    focused = false;
    auto listeners = onEndEdit;
    for (auto& f : listeners) {
        if (f) {
            f(text);
        }
    }
}

void LayoutGroup::Apply(GameObject& self) const {
    std::vector<GameObject*> shown;
    for (auto& c : self.children()) {
        if (c->activeSelf()) {
            shown.push_back(c.get());
        }
    }
    if (shown.empty()) {
        return;
    }
    const bool vertical = axis == LayoutAxis::vertical;
    float total = 0;
    for (auto* c : shown) {
        total += (vertical ? c->size.y * c->localScale.y : c->size.x * c->localScale.x);
    }
    total += spacing * float(shown.size() - 1);
    // Starts half the total before the centre: extents 100 and 50 with spacing 10 total 160,
    // giving centres at -30 and 55.
    float at = -total / 2;
    for (auto* c : shown) {
        const float extent = vertical ? c->size.y * c->localScale.y : c->size.x * c->localScale.x;
        if (vertical) {
            c->localPosition.y = at + extent / 2;
        } else {
            c->localPosition.x = at + extent / 2;
        }
        at += extent + spacing;
    }
}

}  // namespace zalvoria
