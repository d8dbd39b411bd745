#pragma once

#include "tavro/bloc/changeset_review/changeset_review_cubit.hpp"
#include "tavro/data/project_session.hpp"
#include "tavro/ui/changeset_review/changeset_item_card.hpp"
#include "tavro/ui/changeset_review/review_comparisons.hpp"

#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/async/task.hpp>
#include <tavro_platform/ui/messenger.hpp>
#include <tavro_platform/ui/router.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The review of a change set ("/changeset", the change set as the route's
// object): the items as cards with their switches and what they change,
// then "Apply <n> changes". The first kMostListedAtOnce items show as cards;
// a line below says how many more the review holds and a button shows the
// next as many. "Accept all", "Reject all" and Apply act on every item,
// shown or not. While applying, the button tells how far the staging has
// come ("Applying… 40%"); nothing is written until every item has staged.
// Once applied the screen closes and a snack bar offers to undo (or says
// why it cannot).
//
// Keys: "changeset.screen", "changeset.empty", "changeset.incomplete",
// "changeset.error", "changeset.undone", "changeset.acceptAll",
// "changeset.rejectAll", "changeset.acceptedCount", "changeset.more",
// "changeset.showMore", "changeset.apply", "changeset.undo",
// "changeset.done", and those of the item cards.
namespace tavro::ui {

class ReviewComparisons;

// What a review needs from the application; all of it outlives the screen.
struct ChangesetReviewServices {
  editor::ChangesetApplier& applier;
  bloc::EditorDocumentPort& editor;
  // Reloads the binder after the files changed.
  std::function<void()> onReload;
  // Where the applied and undone messages go; none without one.
  platform::ui::Messenger* messenger = nullptr;
  editor::DescribeContext describeContext{};
  bloc::ChangesetReviewCubit::AppliedCallback onApplied{};
  bloc::ChangesetReviewCubit::AppliedCallback onUndone{};
  bloc::ChangesetReviewCubit::ApplyingCallback onApplying{};
  // What an AI change set shows under its heading; nothing without it.
  std::function<Gtk::Widget*(bloc::ChangesetReviewCubit&)> underAiHeading{};
};

// The open project's binder and meta for the items' summaries; the context
// without a project when none is open.
editor::DescribeContext describeContextOf(const data::ProjectSession& session);

// The texts of the screen.
std::string applyButtonText(const bloc::ChangesetReviewState& state);
std::string acceptedCountText(const bloc::ChangesetReviewState& state);
std::string appliedSnackText(int count);
// The line under the cards while some items show none: "12 more changes are
// not shown; Accept all, Reject all and Apply take them all."
std::string unshownChangesText(std::size_t unshown);
// The button under that line: "Show the next 200 changes".
std::string showMoreText(std::size_t next);
// The amber banner of an incomplete or cut-off change set; empty otherwise.
std::string incompleteText(const editor::Changeset& changeset);

class ChangesetScreen : public Gtk::Box {
 public:
  static constexpr const char* kUndoneSnack = "Undone. Everything is as it was.";
  static constexpr const char* kUndoneBanner = "Changeset undone. Everything is as it was.";

  // router may be null (a screen shown outside the router).
  ChangesetScreen(editor::Changeset changeset, ChangesetReviewServices services, platform::ui::Router* router);
  ~ChangesetScreen() override;

  bloc::ChangesetReviewCubit& cubit() { return *cubit_; }
  // Whether every item shows what it changes; for tests.
  bool allCompared() const;

 private:
  Gtk::Widget* body(const ChangesetReviewServices& services);
  Gtk::Widget* bottomBar();
  // Lists the next kMostListedAtOnce items not listed yet, sets their
  // comparisons going, tells how many are left and has their cards made.
  void showNextCards();
  // Makes the card of the next listed item without one, with its heading
  // and any comparison that came before it; false once every listed item
  // has its card.
  bool makeNextCard();
  // The cards of a hundred long paragraphs take tens of milliseconds to
  // make and lay out: the first come with the screen, the rest a slice of
  // the loop at a time, after the input and frames that came meanwhile.
  static platform::Task<void> makeCardsInSlices(std::shared_ptr<bool> alive, ChangesetScreen* screen);
  // The cards and their headings, taken out of the screen and held.
  std::vector<Gtk::Widget*> takeCards();
  // Frees what takeCards took, a slice of the loop at a time: two hundred
  // cards, with their accessible objects, held the window as long again as
  // the rest of the screen going.
  static platform::Task<void> freeInSlices(std::vector<Gtk::Widget*> taken);
  // Sets the comparisons of the items listed from first to end going.
  void compareListed(std::size_t first, std::size_t end);
  void showComparison(std::size_t position, ItemComparison comparison);
  void onState(const bloc::ChangesetReviewState& state);
  void showState(const bloc::ChangesetReviewState& state);
  // The snack bars after applying: "Applied <n> changes" with Undo when the
  // change can be undone here, and any trouble after the files were written.
  void tellApplied(const bloc::ChangesetReviewState& state);
  // Closes the screen (with result true after applying) or goes to Write.
  void leave(bool applied);

  std::shared_ptr<bloc::ChangesetReviewCubit> cubit_;
  platform::ui::Messenger* messenger_;
  platform::ui::Router* router_;
  bloc::ReviewStatus shownStatus_ = bloc::ReviewStatus::reviewing;
  // The change set's item indices in the order the cards show them.
  std::vector<std::size_t> cardOrder_;
  std::vector<ChangesetItemCard*> cards_;
  // How many items of cardOrder_ are listed, with a card made or to come.
  std::size_t listed_ = 0;
  bool makingCards_ = false;
  // Comparisons that came before their card was made, by place in cardOrder_.
  std::map<std::size_t, ItemComparison> comparedAhead_;
  Gtk::Box* cardList_ = nullptr;
  // Made away from the window, each shown item's comparison comes to its
  // card, one run for each batch of cards; the work stops when the screen goes.
  std::vector<std::unique_ptr<ReviewComparisons>> comparisons_;
  Gtk::Label more_;
  Gtk::Button showMore_;
  Gtk::Label error_;
  Gtk::Label undone_{kUndoneBanner};
  Gtk::Label acceptedCount_;
  Gtk::Button acceptAll_{"Accept all"};
  Gtk::Button rejectAll_{"Reject all"};
  Gtk::Button apply_;
  Gtk::Button undo_{"Undo changeset"};
  Gtk::Button done_{"Done"};
  platform::Subscription states_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The route's page: the change set is the route's object.
Gtk::Widget* buildChangesetScreen(platform::ui::RouteState& route, ChangesetReviewServices services);

}  // namespace tavro::ui
