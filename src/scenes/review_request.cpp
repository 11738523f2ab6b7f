/*
 * Builds the panel that asks for a store rating, and wires it to a parent gate. Rate hands the
 * store's address to the OpenUrlLink, which holds the gate and the wrong-answer notice; its
 * onOpened then reports to the ReviewManager.
 */
#include "scenes/review_request.h"

#include "outreach/open_url_link.h"
#include "outreach/outreach_links.h"
#include "outreach/parent_gate.h"
#include "outreach/review_manager.h"
#include "platform/services/device_platform.h"
#include "scenes/shell_scene_parts.h"

namespace zalvoria {

namespace {
using kit::Box;

constexpr Box kReviewCard = kit::Across(960, {960, 640});
constexpr Box kReviewTitle{{0, -210}, {860, 100}};
constexpr Box kReviewText{{0, -50}, {860, 160}};
// Two keys of 400 and the gap of 40 make 840, so a start at -420 centres the row; a new width or
// gap needs a new start.
constexpr kit::Grid kReviewButtons = kit::Row({-420, 170}, {400, 140}, 40);

}  // namespace

void BuildReviewRequest(World& w, GameObject& canvas, const OutreachLinks& links) {
    const std::string store =
        RunningPlatform() == DevicePlatform::iphone ? links.appStore : links.playStore;
    GameObject& holder = kit::Place(w, &canvas, "Review", kit::kOrigin);
    // With no store address the manager is still added, but it gets no panel, and no gate or
    // button is built.
    if (store.empty()) {
        holder.AddComponent<ReviewManager>();
        return;
    }
    auto& open = holder.AddComponent<OpenUrlLink>();
    Overlay panel = MakeOverlay(w, canvas, "Panel Review", kReviewCard);
    kit::MakeLabel(w, &panel.card, "Title", kReviewTitle, "Do you like Zalvoria?",
                   {kit::type::heading, kit::colour::ink});
    kit::MakeLabel(w, &panel.card, "Text", kReviewText, "A grown-up can tell others in the store.",
                   {kit::type::large, kit::colour::ink});
    ParentGate& gate = MakeParentGate(w, canvas);
    Overlay wrong = MakeNotice(w, canvas, "Wrong Answer", "Not quite",
                               "That was not the right answer. Ask a grown-up to help.");
    open.gate = Ref<ParentGate>(gate);
    open.panelParentGate = Ref<GameObject>(gate.gameObject());
    open.panelParentGuardWrongAnswer = Ref<GameObject>(wrong.card);
    open.backdropParentGate = Ref<GameObject>(wrong.root);
    auto& review = holder.AddComponent<ReviewManager>();
    review.panelReview = Ref<GameObject>(panel.root);
    ReviewManager* reviewHeld = &review;
    // ReviewClicked hangs on onOpened, not on the Rate button, so pressing Rate alone does not
    // report a review.
    open.onOpened = [reviewHeld] { reviewHeld->ReviewClicked(); };
    OpenUrlLink* openHeld = &open;
    GameObject* root = &panel.root;
    // The press comes after this function has returned, so the handler keeps its own copy of the
    // address and pointers to the scene's objects.
    kit::MakeButton(w, &panel.card, "Rate", kReviewButtons.Cell(0, 0), "Rate it",
                    kit::look::goButton, [openHeld, root, store] {
                        root->SetActive(false);
                        openHeld->OpenURL(store);
                    });
    // Later just hides the panel; the ReviewManager is not told.
    kit::MakeButton(w, &panel.card, "Later", kReviewButtons.Cell(1, 0), "Later",
                    kit::look::digitKey, [root] { root->SetActive(false); });
}

}  // namespace zalvoria
