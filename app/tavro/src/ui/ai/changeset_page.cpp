#include "tavro/ui/ai/changeset_page.hpp"

#include "tavro/ui/ai/ai_marks_swap.hpp"

namespace tavro::ui {

namespace {

// The review holder whose accepted items an applied callback reads; set
// once the screen has made it. The callbacks belong to that holder, so it
// is there whenever they run.
struct ReviewOfSwap {
  bloc::ChangesetReviewCubit* review = nullptr;
  AiMarksSwap swap;
};

}  // namespace

ChangesetPage::ChangesetPage(editor::Changeset changeset, ChangesetPageLinks links, platform::ui::Router* router)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), links_(std::move(links)), router_(router), routed_(std::move(changeset)) {
  const bool fromAi = routed_.source == editor::ChangesetSource::ai;
  const editor::Changeset* selected = fromAi ? links_.requests.state().changeset() : nullptr;
  if (fromAi) {
    showReview(selected ? *selected : routed_);
  } else {
    // Only an AI review comes back to the routed change set; any other is
    // handed over whole, uncopied: a replace may carry megabytes of text.
    showReview(std::move(routed_));
  }
  if (fromAi) {
    requestStates_ = links_.requests.stream().listen([this](const bloc::AiRequestState& state) { follow(state); });
  }
  show();
}

void ChangesetPage::follow(const bloc::AiRequestState& state) {
  const editor::Changeset* selected = state.changeset();
  const editor::Changeset& wanted = selected ? *selected : routed_;
  if (wanted.id == shownId_) return;
  // A review that is applying or has applied stays what it is.
  if (screen_ && screen_->cubit().state().status != bloc::ReviewStatus::reviewing) return;
  showReview(wanted);
}

void ChangesetPage::showReview(editor::Changeset changeset) {
  if (screen_) {
    remove(*screen_);
    delete screen_;
    screen_ = nullptr;
  }
  shownId_ = changeset.id;
  ChangesetReviewServices services{links_.applier, links_.editor, links_.onReload, links_.messenger,
                                   describeContextOf(links_.session)};
  std::shared_ptr<ReviewOfSwap> marks;
  if (changeset.source == editor::ChangesetSource::ai) {
    marks = std::make_shared<ReviewOfSwap>(ReviewOfSwap{nullptr, AiMarksSwap(links_.marks)});
    // The request learns of the applying from the review itself: the page
    // may be gone before it ends.
    services.onApplying = [requests = &links_.requests, id = changeset.id](bool applying) {
      requests->changesetApplying(id, applying);
    };
    services.onApplied = [marks, changeset, requests = &links_.requests](editor::AppliedChangeset applied) {
      const std::set<std::string> accepted =
          marks->review ? marks->review->state().accepted.ids() : std::set<std::string>{};
      requests->changesetApplied(changeset.id);
      return marks->swap.applied(AiMarksSwap::replacedBy(changeset, accepted), std::move(applied));
    };
    services.onUndone = [marks](editor::AppliedChangeset applied) { return marks->swap.undone(std::move(applied)); };
    services.underAiHeading = [review = links_.review](bloc::ChangesetReviewCubit& cubit) -> Gtk::Widget* {
      return Gtk::make_managed<AiReviewSection>(review, cubit);
    };
  }
  screen_ = new ChangesetScreen(std::move(changeset), std::move(services), router_);
  if (marks) marks->review = &screen_->cubit();
  pack_start(*screen_, Gtk::PACK_EXPAND_WIDGET);
  screen_->show();
}

ChangesetPage::~ChangesetPage() { delete screen_; }

Gtk::Widget* buildChangesetPage(platform::ui::RouteState& route, ChangesetPageLinks links) {
  return Gtk::make_managed<ChangesetPage>(route.takeExtra<editor::Changeset>(), std::move(links), route.router);
}

}  // namespace tavro::ui
