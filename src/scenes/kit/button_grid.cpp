/*
 * Builds one page per tab, all in the same place, and fills each with rows of buttons numbered
 * through over all pages. Two behaviours run it afterwards: TabPages leaves one page active and
 * lights its tab, and ScrollRows hides the rows that are not wholly in view. Positions are
 * measured from the parent's centre with y growing downwards, so tops are negative.
 */
#include "scenes/kit/button_grid.h"

#include <algorithm>
#include <cmath>

namespace zalvoria::kit {

namespace {
// Room between the tabs and the page, and around the page's first and last rows.
constexpr float kTabGap = 24;
constexpr float kTabSpacing = 16;
}  // namespace

// `tab` counts from 0; a number without a page hides them all and lights no tab.
void TabPages::Show(int tab) {
    shown_ = tab;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const bool chosen = int(i) == tab;
        if (pages[i]) {
            pages[i]->SetActive(chosen);
        }
        if (i < tabs.size() && tabs[i]) {
            ChooseTab(*tabs[i], chosen);
        }
    }
}

void ScrollRows::Refresh() {
    auto* view = gameObject().GetComponent<ScrollView>();
    if (!view || !view->content) {
        return;
    }
    view->Apply();
    GameObject& content = *view->content;
    // The extra half unit keeps a row that is flush with the edge from dropping out through
    // rounding. For a view 856 high the limit is 428.5: a row 150 high shows at centre 353
    // (reaching 428) but not at 354 (429).
    const float half = gameObject().size.y / 2 + 0.5f;
    for (const auto& row : content.children()) {
        const float centre = content.localPosition.y + row->localPosition.y;
        const bool inside = std::abs(centre) + row->size.y / 2 <= half;
        if (row->activeSelf() != inside) {
            row->SetActive(inside);
        }
    }
}

ButtonGrid MakeButtonGrid(World& world, GameObject* parent, std::string name,
                          const ButtonGridSpec& spec) {
    GameObject& root = Place(world, parent, std::move(name), spec.area);
    auto& pages = root.AddComponent<TabPages>();
    ButtonGrid grid{root, pages, {}};

    const float top = -spec.area.size.y / 2;
    const int tabCount = int(spec.tabs.size());
    // Four tabs in an area 1000 wide get (1000 - 3 * 16) / 4 = 238 each; max avoids dividing by
    // zero when there are no tabs.
    const float tabWidth =
        (spec.area.size.x - float(tabCount - 1) * kTabSpacing) / float(std::max(tabCount, 1));
    const Grid tabRow = Row({-spec.area.size.x / 2, top}, {tabWidth, spec.tabHeight}, kTabSpacing);
    GameObject& tabHolder = Place(world, &root, "Tabs", kOrigin);
    KeyLook tabLook = spec.look;
    tabLook.fontSize = std::min(spec.look.fontSize, spec.tabHeight * 0.5f);

    const Box view{
        {0, top + spec.tabHeight + kTabGap + (spec.area.size.y - spec.tabHeight - kTabGap) / 2},
        {spec.area.size.x, spec.area.size.y - spec.tabHeight - kTabGap}};
    // Rounds up so that a part-filled last row counts: 12 buttons in 5 columns need 16 / 5 = 3
    // rows.
    const int rows = (spec.buttonsPerTab + spec.columns - 1) / std::max(spec.columns, 1);
    const Grid buttons =
        CentredGrid({{0, 0}, {spec.area.size.x, 0}}, spec.columns, spec.cell, spec.gap);
    // There is one gap more than there are rows: 50 rows of 150 with gaps of 24 give 7500 + 1224 =
    // 8724.
    const float contentHeight = float(rows) * spec.cell.y + float(rows + 1) * spec.gap.y;
    KeyLook buttonLook = spec.look;
    buttonLook.fontSize = std::min(spec.look.fontSize, spec.cell.y * 0.5f);

    for (int t = 0; t < tabCount; ++t) {
        Button& tab = MakeTab(
            world, &tabHolder, "Tab " + std::to_string(t + 1), tabRow.Cell(t, 0),
            spec.tabs[std::size_t(t)], [&pages, t] { pages.Show(t); }, tabLook);
        pages.tabs.emplace_back(tab);

        GameObject& page = Place(world, &root, "Page " + std::to_string(t + 1), view);
        page.raycastTarget = true;
        GameObject& content = Place(world, &page, "Content", {0, 0}, {view.size.x, contentHeight});
        auto& scroll = page.AddComponent<ScrollView>();
        scroll.content = Ref<GameObject>(content);
        page.AddComponent<ScrollRows>();
        pages.pages.emplace_back(page);

        for (int r = 0; r < rows; ++r) {
            const float y = -contentHeight / 2 + spec.gap.y +
                            float(r) * (spec.cell.y + spec.gap.y) + spec.cell.y / 2;
            GameObject& row = Place(world, &content, "Row " + std::to_string(r + 1), {0, y},
                                    {view.size.x, spec.cell.y});
            for (int c = 0; c < spec.columns; ++c) {
                const int inTab = r * spec.columns + c;
                if (inTab >= spec.buttonsPerTab) {
                    break;
                }
                // On the second tab (t = 1) with 250 buttons per tab, inTab 14 is index 264, by
                // default named "Button 265".
                const int index = t * spec.buttonsPerTab + inTab;
                const std::string buttonName =
                    spec.name ? spec.name(index) : "Button " + std::to_string(index + 1);
                const std::string caption =
                    spec.caption ? spec.caption(index) : std::to_string(index + 1);
                std::function<void()> onClick;
                if (spec.onClick) {
                    // Holds its own copy of the callback, as a tap can come long after `spec` is
                    // gone.
                    onClick = [f = spec.onClick, index] { f(index); };
                }
                Button& b =
                    MakeButton(world, &row, buttonName, {{buttons.At(c, 0).x, 0}, spec.cell},
                               caption, buttonLook, std::move(onClick));
                grid.buttons.emplace_back(b);
            }
        }
    }
    // The pages lie on top of each other and are all still active here; this leaves just the
    // first.
    pages.Show(0);
    return grid;
}

}  // namespace zalvoria::kit
