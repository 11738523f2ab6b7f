#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "scenes/kit/buttons.h"

namespace zalvoria::kit {

// Many buttons (a set's 1000 levels) on pages behind a row of tabs; each page scrolls.
//
// Objects: "<name>/Tabs/Tab 1".., and "<name>/Page 1/Content/Row 1/<button>".. . Only the rows
// wholly inside the page's view are shown, so a frame draws and searches a screenful of buttons
// however many there are, and no button shows over the tabs or below the page.
struct ButtonGridSpec {
    Box area;                       // tabs on top, the page under them
    std::vector<std::string> tabs;  // one page per tab
    int buttonsPerTab = 250;
    int columns = 5;
    Vec2 cell{180, 150};
    Vec2 gap{24, 24};
    float tabHeight = 120;
    KeyLook look = look::digitKey;
    // The button of each index over all pages (0 is the first tab's first): its object name
    // (default "Button <index + 1>"), caption (default the index + 1) and what a tap does.
    std::function<std::string(int)> name;
    std::function<std::string(int)> caption;
    std::function<void(int)> onClick;
};

// Switches the pages of a button grid: the chosen tab's page shows and its tab is lit.
class TabPages final : public Behaviour {
public:
    std::vector<Ref<GameObject>> pages;
    std::vector<Ref<Button>> tabs;

    void Show(int tab);
    int shown() const { return shown_; }

private:
    int shown_ = 0;
};

// Shows the rows of a scroll view's content that lie wholly inside the view, each frame.
class ScrollRows final : public Behaviour {
public:
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }
    void Refresh();
};

struct ButtonGrid {
    GameObject& root;
    TabPages& pages;
    std::vector<Ref<Button>> buttons;  // every button, by index
};

ButtonGrid MakeButtonGrid(World& world, GameObject* parent, std::string name,
                          const ButtonGridSpec& spec);

}  // namespace zalvoria::kit
