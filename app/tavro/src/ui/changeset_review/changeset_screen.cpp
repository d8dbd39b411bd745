/*
 * Shows a proposed changeset as cards to accept or reject, then applies or undoes the accepted
 * ones through a shared ChangesetReviewCubit. Clicks go to the cubit, and its state stream returns
 * through onState to showState, which sets the buttons, cards and outcome banners. Cards are
 * listed a batch at a time and made in slices of the loop while ReviewComparisons works out their
 * diffs; position on the screen joins the two, whichever comes first. Apply and Undo hold the
 * cubit themselves, so they can finish after the screen has gone, and alive_ tells pending work
 * whether the screen may still be touched.
 */
#include "tavro/ui/changeset_review/changeset_screen.hpp"

#include "tavro/ui/changeset_review/review_comparisons.hpp"

#include "tavro/editor/location_order.hpp"

#include "tavro/ui/failure_text.hpp"
#include "tavro/ui/find_review_styles.hpp"
#include "tavro/ui/page_title_bar.hpp"
#include "tavro/ui/shared/list_bound.hpp"
#include "tavro/ui/shared/shown_name.hpp"

#include <tavro_platform/async/loop_slices.hpp>
#include <tavro_platform/ui/keyed.hpp>
#include <tavro_platform/ui/long_words.hpp>

#include <glibmm/main.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>

namespace tavro::ui {

using bloc::ChangesetReviewCubit;
using bloc::ChangesetReviewState;
using bloc::ReviewStatus;
using platform::Task;
using platform::ui::keyed;
using platform::ui::SnackBar;

namespace {

constexpr auto kAppliedSnackDuration = std::chrono::seconds(10);
constexpr int kHeadingWidthChars = 80;

// Only exactly 1 takes the singular, so 0 reads "0 changes".
std::string plural(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A failed apply counts too: the author can change the choices and press Apply again.
bool takesDecisions(ReviewStatus status) { return status == ReviewStatus::reviewing || status == ReviewStatus::failed; }

// Made hidden and kept out of show_all, so an empty banner never flashes up; showState decides
// when it is seen.
Gtk::Label* banner(Gtk::Label& label, const std::string& key, const char* colour) {
  platform::ui::setKey(label, key);
  platform::ui::breakLongWords(label);  // a document's title may have no place to break
  label.set_xalign(0);
  label.get_style_context()->add_class("banner");
  label.get_style_context()->add_class(colour);
  label.set_no_show_all(true);
  return &label;
}

Gtk::Label* wrapped(const std::string& text, const char* styleClass) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  platform::ui::breakLongWords(*label);
  label->set_xalign(0);
  label->get_style_context()->add_class(styleClass);
  return label;
}

// The holder is closed, and its handlers finish, before it is dropped.
Task<void> closeAndDrop(std::shared_ptr<ChangesetReviewCubit> cubit) { co_await cubit->close(); }

// Undoes through the review, which may have left the screen by now, and
// tells the author how it went.
Task<void> undoAndTell(std::shared_ptr<ChangesetReviewCubit> cubit, platform::ui::Messenger* messenger,
                       bool fromSnackBar) {
  // Filled on two paths only: an undo asked for from the snack bar, and an exception from either
  // place. A plain refusal on the screen's own button leaves through the early return below and
  // shows no snack bar.
  std::string message;
  try {
    Task<bool> undoing = cubit->undo();
    const bool undone = co_await undoing;
    if (!fromSnackBar) co_return;  // the screen shows the outcome itself
    message = undone ? ChangesetScreen::kUndoneSnack : ChangesetReviewCubit::kUndoRefused;
  } catch (...) {
    message = "Couldn\u2019t undo the changes: " + failureText(std::current_exception());
  }
  if (messenger) messenger->show(SnackBar(message));
}

// Applies through the review, which may have left the screen by now: what
// went wrong, which the screen can no longer show, is told where the author
// is, and the review left is closed once done.
Task<void> applyAndTell(std::shared_ptr<ChangesetReviewCubit> cubit, std::shared_ptr<bool> shown,
                        platform::ui::Messenger* messenger) {
  // The cubit is held by this coroutine's own shared pointer, so applying goes on even if the
  // screen is destroyed during the wait.
  Task<void> applying = cubit->apply();
  co_await applying;
  // While the screen stands, it shows the outcome and its destructor closes the cubit. Past this
  // line the screen has gone, so both jobs fall to this coroutine.
  if (*shown) co_return;
  // A reference into the cubit's state, so it is read before the cubit is closed.
  const std::optional<std::string>& error = cubit->state().error;
  if (messenger && error) messenger->show(SnackBar(*error, kAppliedSnackDuration));
  Task<void> closing = cubit->close();
  co_await closing;
}

}  // namespace

// With no project open the context is an empty one, so callers need no check of their own.
editor::DescribeContext describeContextOf(const data::ProjectSession& session) {
  const auto& open = session.current();
  if (!open) return {};
  return editor::DescribeContext::of(open->structure, open->meta);
}

// While applying, 0 percent gives "Applying…" and 42 gives "Applying… 42%". In the other states
// the label counts the accepted items: three give "Apply 3 changes".
std::string applyButtonText(const ChangesetReviewState& state) {
  if (state.status == ReviewStatus::applying) {
    // Long work shows how far it has come; staging writes nothing, and the
    // files are written once every item has staged.
    if (state.stagedPercent == 0) return "Applying\u2026";
    return "Applying\u2026 " + std::to_string(state.stagedPercent) + "%";
  }
  return "Apply " + plural(static_cast<int>(state.accepted.size()), "change", "changes");
}

// Counts against the whole changeset, not the cards listed so far: 2 accepted out of 130 items
// reads "2 of 130 accepted" even while most cards are still unlisted.
std::string acceptedCountText(const ChangesetReviewState& state) {
  return std::to_string(state.accepted.size()) + " of " + std::to_string(state.changeset->items.size()) + " accepted";
}

// The verb follows the count as well as the noun: 1 gives "1 more change is not shown", 5 gives "5
// more changes are not shown".
std::string unshownChangesText(std::size_t unshown) {
  return plural(static_cast<int>(unshown), "more change", "more changes") + (unshown == 1 ? " is" : " are") +
         " not shown; Accept all, Reject all and Apply take them all.";
}

std::string showMoreText(std::size_t next) {
  return "Show the next " + plural(static_cast<int>(next), "change", "changes");
}

std::string appliedSnackText(int count) { return "Applied " + plural(count, "change", "changes"); }

// An empty result means the changeset is whole, and body then adds no banner. The length limit is
// tested first, so a changeset with both flags set shows only that reason.
std::string incompleteText(const editor::Changeset& changeset) {
  if (changeset.cutOff) {
    return "The reply was cut off at its length limit, so this stops early. You can apply what came through as it "
           "is, or raise Longest reply in Settings \u25b8 AI and Try again.";
  }
  if (changeset.incomplete) return "Incomplete: stopped at your cost cap";
  return "";
}

// Builds the widgets around the cubit, which takes over the changeset. The order matters: body and
// bottomBar read the cubit and set up the member widgets, show_all reveals what is not marked
// no_show_all, and showState then picks which of the marked ones to show. Listening starts last,
// so onState never meets a half-built screen.
ChangesetScreen::ChangesetScreen(editor::Changeset changeset, ChangesetReviewServices services,
                                 platform::ui::Router* router)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      cubit_(std::make_shared<ChangesetReviewCubit>(services.applier, std::move(changeset), services.onReload,
                                                    services.editor, services.onApplied, services.onUndone,
                                                    services.describeContext, services.onApplying)),
      messenger_(services.messenger),
      router_(router) {
  platform::ui::setKey(*this, "changeset.screen");
  get_style_context()->add_class("tavro-page");
  useFindReviewStyles(*this);
  pack_start(*pageTitleBar("Review changes", router_), Gtk::PACK_SHRINK);
  pack_start(*body(services), Gtk::PACK_EXPAND_WIDGET);
  pack_start(*bottomBar(), Gtk::PACK_SHRINK);
  show_all();
  showState(cubit_->state());
  states_ = cubit_->stream().listen([this](const ChangesetReviewState& state) { onState(state); });
}

// Pending coroutines hold a copy of the flag and look at it after each wait, so it is lowered
// before anything else is torn down.
ChangesetScreen::~ChangesetScreen() {
  *alive_ = false;
  // Dropping the comparisons cancels their runs, whose callbacks capture this screen and must not
  // reach it afterwards.
  comparisons_.clear();
  // An Apply under way closes the review itself once it has told its end.
  if (cubit_->state().status != ReviewStatus::applying) platform::detach(closeAndDrop(cubit_));
}

// Empties the card list and hands its widgets, headings as well as cards, to the caller. cards_ is
// cleared first so that no later update goes through a pointer to a widget taken out. The result
// is empty when body made no card list.
std::vector<Gtk::Widget*> ChangesetScreen::takeCards() {
  cards_.clear();
  if (!cardList_) return {};
  std::vector<Gtk::Widget*> taken = cardList_->get_children();
  for (Gtk::Widget* widget : taken) {
    // The container holds the reference to a managed widget, and remove would free it at once.
    // This extra reference keeps it until freeInSlices lets it go.
    widget->reference();
    cardList_->remove(*widget);
  }
  return taken;
}

// Releases the reference takeCards added to each widget, pausing whenever the slice is spent so
// that a long list does not hold up the window. It works only on its own list, because the screen
// may be gone by then. Each widget must come in with exactly one reference to give back.
Task<void> ChangesetScreen::freeInSlices(std::vector<Gtk::Widget*> taken) {
  platform::LoopSlices slices;
  co_await slices.next();  // none on the turn that closes the screen
  for (Gtk::Widget* widget : taken) {
    if (slices.spent()) co_await slices.next();
    widget->unreference();
  }
}

// Cards still to be made count as not compared: with 50 listed and 6 made the sizes differ, and
// the answer is false whatever the six show.
bool ChangesetScreen::allCompared() const {
  return cards_.size() == listed_ && std::all_of(cards_.begin(), cards_.end(),
                     [](const ChangesetItemCard* card) { return card->showsComparison(); });
}

// Builds the scrolling middle part. A changeset with no items that did not come from AI gets a
// bare label, and cardList_ stays unset. An AI one keeps the full list even when empty, since the
// request, the heading under it and the cut-off notice still have something to tell.
Gtk::Widget* ChangesetScreen::body(const ChangesetReviewServices& services) {
  const ChangesetReviewState& state = cubit_->state();
  const bool fromAi = state.changeset->source == editor::ChangesetSource::ai;
  if (state.changeset->items.empty() && !fromAi) {
    auto* empty = keyed(Gtk::make_managed<Gtk::Label>("No changes proposed"), "changeset.empty");
    empty->get_style_context()->add_class("muted");
    return empty;
  }

  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  list->set_margin_top(8);
  list->set_margin_bottom(24);
  list->set_margin_start(16);
  list->set_margin_end(16);
  list->pack_start(*wrapped(state.changeset->request, "reading-request"), Gtk::PACK_SHRINK);
  if (fromAi && services.underAiHeading) list->pack_start(*services.underAiHeading(*cubit_), Gtk::PACK_SHRINK);
  if (state.changeset->items.empty()) {
    list->pack_start(*keyed(wrapped("No changes proposed", "muted"), "changeset.empty"), Gtk::PACK_SHRINK);
  }
  const std::string incomplete = incompleteText(*state.changeset);
  if (!incomplete.empty()) {
    auto* label = keyed(wrapped(incomplete, "banner"), "changeset.incomplete");
    label->get_style_context()->add_class("amber");
    list->pack_start(*label, Gtk::PACK_SHRINK);
  }
  list->pack_start(*banner(error_, "changeset.error", "red"), Gtk::PACK_SHRINK);
  list->pack_start(*banner(undone_, "changeset.undone", "green"), Gtk::PACK_SHRINK);

  auto* choices = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  platform::ui::setKey(acceptAll_, "changeset.acceptAll");
  platform::ui::setKey(rejectAll_, "changeset.rejectAll");
  acceptAll_.get_style_context()->add_class("outlined");
  rejectAll_.get_style_context()->add_class("outlined");
  acceptAll_.signal_clicked().connect([this] { cubit_->acceptAll(); });
  rejectAll_.signal_clicked().connect([this] { cubit_->rejectAll(); });
  platform::ui::setKey(acceptedCount_, "changeset.acceptedCount");
  acceptedCount_.get_style_context()->add_class("muted");
  choices->pack_start(acceptAll_, Gtk::PACK_SHRINK);
  choices->pack_start(rejectAll_, Gtk::PACK_SHRINK);
  choices->pack_end(acceptedCount_, Gtk::PACK_SHRINK);
  list->pack_start(*choices, Gtk::PACK_SHRINK);

  cardList_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  list->pack_start(*cardList_, Gtk::PACK_SHRINK);
  platform::ui::setKey(more_, "changeset.more");
  more_.set_xalign(0);
  more_.set_line_wrap(true);
  more_.get_style_context()->add_class("muted");
  platform::ui::setKey(showMore_, "changeset.showMore");
  showMore_.get_style_context()->add_class("outlined");
  showMore_.set_halign(Gtk::ALIGN_START);
  showMore_.signal_clicked().connect([this] { showNextCards(); });
  // Both are left hidden here; showNextCards shows them as long as some cards are unlisted.
  for (Gtk::Widget* widget : std::initializer_list<Gtk::Widget*>{&more_, &showMore_}) {
    widget->set_no_show_all(true);
    list->pack_start(*widget, Gtk::PACK_SHRINK);
  }
  // Maps a card's position on the screen to its item's index in the changeset. It is fixed once,
  // and listing, comparing and making cards all count in these positions, so it has to be set
  // before the first showNextCards.
  cardOrder_ = editor::locationOrder(state.changeset->items);
  showNextCards();

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*list);
  return scroller;
}

// Lists one more batch: schedules its comparisons, refreshes the "more" line and starts making
// cards. listed_ is the target that makeNextCard works towards, so raising it is what asks for
// cards.
void ChangesetScreen::showNextCards() {
  const std::size_t first = listed_;
  // Capped at the number of items. With 130 items and a limit of, say, 50, listed_ goes 50, 100,
  // 130, and the last batch holds 30.
  listed_ = std::min(cardOrder_.size(), first + kMostListedAtOnce);
  // A batch of long paragraphs takes milliseconds to copy for the worker:
  // on a later turn of the loop, after the frame that shows the screen.
  Glib::signal_idle().connect_once(sigc::bind(sigc::mem_fun(*this, &ChangesetScreen::compareListed), first, listed_));

  const std::size_t unshown = cardOrder_.size() - listed_;
  more_.set_text(unshownChangesText(unshown));
  showMore_.set_label(showMoreText(std::min(unshown, kMostListedAtOnce)));
  more_.set_visible(unshown > 0);
  showMore_.set_visible(unshown > 0);
  // A loop still at work reads listed_ afresh for each card and so picks up the new batch. A
  // second loop beside it would only compete for the same positions.
  if (!makingCards_) platform::detach(makeCardsInSlices(alive_, this));
}

// Starts comparing the cards at positions first up to, but not including, end. The items are
// copied in card order, so the comparisons count from 0 within the batch and adding first gives
// the position again: index 3 of a batch that starts at 100 belongs to card 103. Each batch stays
// in comparisons_, because dropping one cancels it.
void ChangesetScreen::compareListed(std::size_t first, std::size_t end) {
  const std::vector<editor::ChangesetItem>& items = cubit_->state().changeset->items;
  std::vector<editor::ChangesetItem> batch;
  for (std::size_t listed = first; listed < end; ++listed) batch.push_back(items[cardOrder_[listed]]);
  comparisons_.push_back(std::make_unique<ReviewComparisons>(
      std::move(batch),
      [this, first](std::size_t index, ItemComparison comparison) { showComparison(first + index, std::move(comparison)); }));
}

// Makes the first few cards before its first wait, then the rest in slices of the loop until
// makeNextCard finds nothing left. After a wait the screen may have been destroyed, so the flag is
// checked before the pointer is used again.
Task<void> ChangesetScreen::makeCardsInSlices(std::shared_ptr<bool> alive, ChangesetScreen* screen) {
  // About a window's height of cards before their comparisons come.
  constexpr std::size_t kCardsWithTheScreen = 6;
  screen->makingCards_ = true;
  bool more = true;
  for (std::size_t made = 0; more && made < kCardsWithTheScreen; ++made) more = screen->makeNextCard();
  platform::LoopSlices slices;
  while (more) {
    Task<void> later = slices.next();
    co_await later;
    if (!*alive) co_return;
    while (!slices.spent() && (more = screen->makeNextCard())) {
    }
  }
  // No wait lies between the last makeNextCard and this line, so a click on Show more cannot fall
  // between them and find a loop that is about to stop.
  screen->makingCards_ = false;
}

// Makes the card at the next free position, which is the size of cards_, and returns false once
// all listed cards exist. Cards are made strictly in order, which is what lets showComparison tell
// by size alone whether a card is there.
bool ChangesetScreen::makeNextCard() {
  const std::size_t position = cards_.size();
  if (position == listed_) return false;
  const ChangesetReviewState& state = cubit_->state();
  const std::vector<editor::ChangesetItem>& items = state.changeset->items;
  // The heading test looks only at the item just before: locations A, A, B give headings at
  // positions 0 and 2. Items of one location must therefore be neighbours in cardOrder_, or their
  // heading would be repeated.
  const editor::ChangesetItem& item = items[cardOrder_[position]];
  // A location's heading comes before its first card.
  if (position == 0 || items[cardOrder_[position - 1]].location != item.location) {
    // It names the document, whose title may be of thousands of letters.
    auto* heading = nameLabel(editor::groupHeading(item.location), kHeadingWidthChars);
    heading->get_style_context()->add_class("group-heading");
    heading->set_margin_top(8);
    cardList_->pack_start(*heading, Gtk::PACK_SHRINK);
    // Most headings may be added after the constructor's show_all has run, so each is shown by
    // itself.
    heading->show();
  }
  // The click handler keeps its own copy of the id rather than a reference to the item.
  auto* card =
      Gtk::make_managed<ChangesetItemCard>(item, state.describeContext, [this, id = item.id] { cubit_->toggle(id); });
  // A card made late must start from the current decisions, as showState only reaches cards that
  // already exist.
  card->update(state);
  cards_.push_back(card);
  cardList_->pack_start(*card, Gtk::PACK_SHRINK);
  // The comparison may have come before its card; it is handed over now and its place given up.
  if (const auto ahead = comparedAhead_.find(position); ahead != comparedAhead_.end()) {
    card->showComparison(std::move(ahead->second));
    comparedAhead_.erase(ahead);
  }
  return true;
}

// Takes a comparison by screen position. One that arrives before its card waits in comparedAhead_
// until makeNextCard collects it: with 6 cards made, position 5 is shown at once and position 6 is
// kept.
void ChangesetScreen::showComparison(std::size_t position, ItemComparison comparison) {
  if (position < cards_.size()) {
    cards_[position]->showComparison(std::move(comparison));
  } else {
    comparedAhead_.emplace(position, std::move(comparison));
  }
}

// Packs all three buttons side by side but hidden; showState shows Apply before the changes are
// applied, and Undo and Done after.
Gtk::Widget* ChangesetScreen::bottomBar() {
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  bar->get_style_context()->add_class("bottom-actions");
  bar->set_homogeneous(false);
  platform::ui::setKey(apply_, "changeset.apply");
  platform::ui::setKey(undo_, "changeset.undo");
  platform::ui::setKey(done_, "changeset.done");
  apply_.get_style_context()->add_class("filled");
  undo_.get_style_context()->add_class("outlined");
  done_.get_style_context()->add_class("filled");
  for (Gtk::Button* button : {&apply_, &undo_, &done_}) {
    button->set_no_show_all(true);
    bar->pack_start(*button, Gtk::PACK_EXPAND_WIDGET);
  }
  // The coroutines get copies of the shared pointers and not the screen itself, so they can run on
  // after it is destroyed.
  apply_.signal_clicked().connect([this] { platform::detach(applyAndTell(cubit_, alive_, messenger_)); });
  undo_.signal_clicked().connect([this] { platform::detach(undoAndTell(cubit_, messenger_, false)); });
  done_.signal_clicked().connect([this] { leave(false); });
  return bar;
}

// Tells a change into applied apart from a state that merely repeats it, by comparing with
// shownStatus_; without that, a later state with the same status would announce and leave again.
// With a router the screen tells the outcome and goes without redrawing. Without one it stays and
// shows the applied state.
void ChangesetScreen::onState(const ChangesetReviewState& state) {
  const bool justApplied = state.status == ReviewStatus::applied && shownStatus_ != ReviewStatus::applied;
  // A review that leaves once applied shows nothing of it first: its cards
  // told one by one held the window for nothing.
  if (justApplied && router_) {
    // Set by hand because showState, which normally records it, is skipped on this path.
    shownStatus_ = state.status;
    tellApplied(state);
    // Later turns of the loop free the cards, taken out while the screen is whole.
    std::vector<Gtk::Widget*> cards = takeCards();
    leave(true);  // the screen may be gone from here on
    platform::detach(freeInSlices(std::move(cards)));
    return;
  }
  showState(state);
  if (!justApplied) return;
  tellApplied(state);
  leave(true);  // the screen may be gone from here on
}

// Sets the changing widgets from one state and keeps nothing of the previous one but the status,
// so it can be called with any state at any time.
void ChangesetScreen::showState(const ChangesetReviewState& state) {
  shownStatus_ = state.status;
  const bool decides = takesDecisions(state.status);
  const std::size_t accepted = state.accepted.size();
  error_.set_text(state.error.value_or(""));
  error_.set_visible(state.error.has_value());
  undone_.set_visible(state.status == ReviewStatus::undone);
  acceptedCount_.set_text(acceptedCountText(state));
  // Each button is live only while it would change something: with 5 of 5 accepted only Reject all
  // works, with 0 of 5 only Accept all.
  acceptAll_.set_sensitive(decides && accepted < state.changeset->items.size());
  rejectAll_.set_sensitive(decides && accepted > 0);
  for (ChangesetItemCard* card : cards_) card->update(state);

  apply_.set_label(applyButtonText(state));
  // A failed review keeps a live Apply as long as something is accepted, so the author can try
  // again.
  apply_.set_sensitive(accepted > 0 && state.status != ReviewStatus::applying);
  apply_.set_visible(state.status != ReviewStatus::applied && state.status != ReviewStatus::undone);
  // Undo shows only while applied, whereas Done also stays after an undo, when it is the one
  // button left.
  undo_.set_visible(state.status == ReviewStatus::applied);
  undo_.set_sensitive(state.canUndo);
  done_.set_visible(state.status == ReviewStatus::applied || state.status == ReviewStatus::undone);
}

// Tells the outcome in snack bars, which outlast the screen. The count with its Undo action
// appears only if the change can be undone; an error is told either way, after it.
void ChangesetScreen::tellApplied(const ChangesetReviewState& state) {
  if (!messenger_) return;
  if (state.canUndo) {
    // The action captures the cubit and the messenger, not this screen, which will usually have
    // closed before Undo is pressed.
    SnackBar applied(
        appliedSnackText(state.applied ? state.applied->count : 0), "Undo",
        [cubit = cubit_, messenger = messenger_] { platform::detach(undoAndTell(cubit, messenger, true)); },
        kAppliedSnackDuration);
    applied.key = "changeset.appliedSnack";
    applied.actionKey = "changeset.appliedSnack.undo";
    messenger_->show(std::move(applied));
  }
  // The screen closes now, so what went wrong after writing is told here:
  // above all that the change can only be undone from History.
  if (state.error) messenger_->show(SnackBar(*state.error, kAppliedSnackDuration));
}

// Goes back to the page before, handing it true if changes were applied and an empty value
// otherwise. With nothing to go back to it opens the writing page, and without a router it does
// nothing. Popping may destroy this screen, so callers touch no member afterwards.
void ChangesetScreen::leave(bool applied) {
  if (!router_) return;
  if (router_->canPop()) {
    router_->pop(applied ? std::any(true) : std::any());
  } else {
    router_->go("/write");
  }
}

Gtk::Widget* buildChangesetScreen(platform::ui::RouteState& route, ChangesetReviewServices services) {
  return Gtk::make_managed<ChangesetScreen>(route.takeExtra<editor::Changeset>(), std::move(services), route.router);
}

}  // namespace tavro::ui
