#include "tavro/ui/contents/contents_screen.hpp"

#include "tavro/ui/contents/audio_rendering_bar.hpp"

#include "tavro/ui/contents/contents_rules.hpp"
#include "tavro/ui/prompt_text.hpp"
#include "tavro/ui/shared/confirm_dialog.hpp"
#include "tavro/ui/shared/focus_order.hpp"
#include "tavro/ui/shared/keyed_menu.hpp"
#include "tavro/ui/shared/modal_sheet.hpp"
#include "tavro/ui/shared/sheet_entry.hpp"
#include "tavro/ui/shared/shown_name.hpp"
#include "tavro/ui/write/dictation_actions.hpp"
#include "tavro/ui/write/read_aloud_bar.hpp"

#include <tavro_platform/text/paragraph_length.hpp>
#include <tavro_platform/ui/frame_wait.hpp>
#include <tavro_platform/ui/keyboard_place.hpp>
#include <tavro_platform/ui/keyed.hpp>
#include <tavro_platform/ui/motion.hpp>
#include <tavro_platform/ui/viewport.hpp>

#include <glibmm/main.h>
#include <gtkmm/image.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace tavro::ui::contents {

using platform::Task;
using platform::ui::keyed;
using platform::ui::SnackBar;

namespace {

// The view kept below the row with the keyboard, clear of the floating New
// and microphone buttons; the style sheet pads the list's end as much.
constexpr int kFloatingButtonsRoom = 96;

// Runs then once the widget's window has drawn its next frame and the main
// loop has answered what came meanwhile; without a frame (the window hidden
// meanwhile) no later than 100 ms on.
void afterNextFrame(Gtk::Widget& widget, std::function<void()> then) {
  struct Waiting {
    GdkFrameClock* clock = nullptr;
    gulong painted = 0;
    sigc::connection late;
    std::function<void()> then;
    // Once, from whichever comes first.
    static void run(Waiting* waiting) {
      waiting->late.disconnect();
      platform::ui::endFrameWait(waiting->clock, waiting->painted);
      Glib::signal_idle().connect_once(std::move(waiting->then), Glib::PRIORITY_DEFAULT_IDLE);
      delete waiting;
    }
  };
  auto* waiting = new Waiting;
  waiting->then = std::move(then);
  GdkFrameClock* clock = widget.get_mapped() ? gtk_widget_get_frame_clock(widget.gobj()) : nullptr;
  if (!clock) return Waiting::run(waiting);
  waiting->clock = GDK_FRAME_CLOCK(g_object_ref(clock));
  waiting->painted = g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(&Waiting::run), waiting);
  waiting->late = Glib::signal_timeout().connect(
      [waiting] {
        Waiting::run(waiting);
        return false;
      },
      100);
  gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_AFTER_PAINT);
}

// The prompt starts with the whole suggestion selected.
PromptOptions renameOptions(const std::string& initial) {
  PromptOptions options;
  options.initial = initial;
  options.selectAll = true;
  return options;
}

}  // namespace

ContentsScreen::ContentsScreen(ContentsScreenLinks links)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), links_(std::move(links)), fabs_(Gtk::ORIENTATION_HORIZONTAL) {
  keyed(this, "contents.screen");
  rowActions_.toggleExpanded = [this](const std::string& id) { links_.binder.add(bloc::BinderToggleExpanded(id)); };
  rowActions_.toggleSelected = [this](const std::string& id) { links_.binder.add(bloc::BinderSelectionToggled(id)); };
  rowActions_.openMenu = [this](const std::string& id, Gtk::Widget& anchor, const GdkEvent* event) {
    openMenu(id, anchor, event);
  };
  rowActions_.emptyTrash = [this] { platform::detach(confirmEmptyTrash()); };
  rowActions_.dropAt = [this](const std::string& id, double listY) { onDrop(id, listY); };
  rowActions_.dragOver = [this](const std::string& id, double listY) { onDragOver(id, listY); };

  pack_start(*buildTopBar(), Gtk::PACK_SHRINK);
  pack_start(*buildBody(), Gtk::PACK_EXPAND_WIDGET);
  show_all();
  // A message or a new document of before the screen was made is not acted on again.
  const bloc::BinderState& now = links_.binder.state();
  if (now.message) shownMessage_ = now.message->id;
  openDocId_ = links_.editor.state().docId;
  binderStates_ = links_.binder.stream().listen([this](const bloc::BinderState& state) { onState(state); });
  editorStates_ = links_.editor.stream().listen([this](const bloc::EditorState& state) {
    if (state.docId == openDocId_) return;
    openDocId_ = state.docId;
    showRows(links_.binder.state());
  });
  settingStates_ = links_.settings.stream().listen([this](const services::AppSettings&) { onSettings(); });
  if (links_.rendering) {
    renderStates_ = links_.rendering->renderStates().listen(
        [this](const bloc::PrerenderState&) { showRows(links_.binder.state()); });
  }
  onState(now);
  // Shown in the step that made it, the screen has made every piece by the
  // frame that shows it; made ahead, the rest follow a step at a time.
  if (!listShown_ && !placesPending_ && barsMade_ < kBars) stepAheadLater();
}

ContentsScreen::~ContentsScreen() {
  *alive_ = false;
  cancelPass();
  // Before the members go: taking the list down changes the scroll.
  if (nearAtFrame_) gtk_widget_remove_tick_callback(GTK_WIDGET(list_.gobj()), nearAtFrame_);
  scrolledTo_.disconnect();
  scrollChanged_.disconnect();
  farCheck_.disconnect();
}

Gtk::Widget* ContentsScreen::buildTopBar() {
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  bar->get_style_context()->add_class("app-bar");
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* project = Gtk::make_managed<write::ProjectTitleButton>(false, links_.title);
  project->set_halign(Gtk::ALIGN_START);
  titles->pack_start(*project, Gtk::PACK_SHRINK);
  keyed(&heading_, "contents.heading");
  heading_.set_xalign(0);
  heading_.get_style_context()->add_class("app-bar-title");
  titles->pack_start(heading_, Gtk::PACK_SHRINK);
  bar->pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);

  keyed(&done_, "contents.done");
  done_.set_label("Done");
  done_.get_style_context()->add_class("flat");
  done_.signal_clicked().connect([this] { links_.binder.add(bloc::BinderMoveModeExited()); });
  done_.set_no_show_all(true);
  keyed(&find_, "contents.find");
  auto* magnifier = Gtk::make_managed<Gtk::Image>();
  magnifier->set_from_icon_name("edit-find-symbolic", Gtk::ICON_SIZE_BUTTON);
  find_.set_image(*magnifier);
  find_.set_tooltip_text("Find and replace");
  find_.get_style_context()->add_class("flat");
  find_.signal_clicked().connect([this] { links_.openFind(); });
  find_.set_no_show_all(true);
  bar->pack_end(find_, Gtk::PACK_SHRINK);
  bar->pack_end(done_, Gtk::PACK_SHRINK);
  return bar;
}

Gtk::Widget* ContentsScreen::buildBody() {
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  platform::ui::spinWhileShown(*spinner);
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->set_valign(Gtk::ALIGN_CENTER);
  body_.add(*spinner, "loading");

  keyed(&list_, "contents.list");
  platform::ui::setAccessibleName(list_, "Contents");
  list_.get_style_context()->add_class("contents-list");
  list_.set_selection_mode(Gtk::SELECTION_NONE);
  list_.set_activate_on_single_click(true);
  list_.set_filter_func([](Gtk::ListBoxRow* row) {
    auto* place = dynamic_cast<ContentsRow*>(row);
    return !place || !place->retired();
  });
  list_.signal_row_activated().connect([this](Gtk::ListBoxRow* row) { onActivated(row); });
  list_.signal_map().connect([this] { onListShown(); });
  platform::ui::setKeyboardPlace(list_);
  listenToPresses();
  listenToClicks();
  listenToPointer();
  // The style sheet pads the list's end, so that the last row scrolls clear
  // of the floating buttons over the list's own colour: a margin outside the
  // list was drawn black once the move bar came up.
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Every row in reach of assistive tools, however far down; the row with
  // the keyboard kept clear of the floating buttons at the list's foot.
  platform::ui::addScrolled(scroller_, list_, kFloatingButtonsRoom);
  // A scroll shows the parts of the rows it brings near before they draw,
  // at the window's next frame, however many steps the wheel took since
  // the last; a layout, once it is done.
  const Glib::RefPtr<Gtk::Adjustment> scrolled = scroller_.get_vadjustment();
  scrolledTo_ = scrolled->signal_value_changed().connect([this] { keepPartsNearViewAtFrame(); });
  scrollChanged_ = scrolled->signal_changed().connect([this] { keepPartsNearViewSoon(); });
  list_.signal_size_allocate().connect([this](Gtk::Allocation&) { keepPartsNearViewSoon(); });
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->pack_start(barsSlot_, Gtk::PACK_SHRINK);
  column->pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  // The move bar shows and hides inside a slot that stays, as the buttons
  // do inside theirs: a child of the tree's column or overlay that showed or
  // hid would restyle the whole tree, every row of it.
  column->pack_start(moveBarSlot_, Gtk::PACK_SHRINK);
  treeLayer_.add(*column);
  fabs_.set_halign(Gtk::ALIGN_END);
  fabs_.set_valign(Gtk::ALIGN_END);
  fabs_.pack_start(dial_, Gtk::PACK_SHRINK);
  keyed(&dictateNew_, "contents.dictateNew");
  auto* microphone = Gtk::make_managed<Gtk::Image>();
  microphone->set_from_icon_name("audio-input-microphone-symbolic", Gtk::ICON_SIZE_BUTTON);
  microphone->show();
  dictateNew_.set_image(*microphone);
  dictateNew_.get_style_context()->add_class("fab");
  dictateNew_.get_style_context()->add_class("contents-mic");
  dictateNew_.set_valign(Gtk::ALIGN_END);
  dictateNew_.set_margin_end(16);
  dictateNew_.set_margin_bottom(16);
  dictateNew_.signal_clicked().connect([this] { dictateNew(); });
  dictateNew_.set_no_show_all(true);
  fabs_.pack_start(dictateNew_, Gtk::PACK_SHRINK);
  fabs_.set_no_show_all(true);
  dial_.show();
  treeLayer_.add_overlay(fabs_);
  // Tab reaches the rows before the floating buttons drawn over them.
  setFocusOrder(treeLayer_, {column, &fabs_});
  body_.add(treeLayer_, "tree");
  return &body_;
}

bool ContentsScreen::makeNextBar() {
  // The read-aloud bar, then the rendering bar, as they head the tree; then
  // the move bar below it.
  if (barsMade_ == 0) {
    ++barsMade_;
    if (links_.later.readAloud && links_.planNotes) {
      barsSlot_.pack_start(*Gtk::make_managed<write::ReadAloudBar>(*links_.later.readAloud, links_.settings,
                                                                   links_.editor, *links_.planNotes),
                           Gtk::PACK_SHRINK);
      return true;
    }
  }
  if (barsMade_ == 1) {
    ++barsMade_;
    if (links_.rendering) {
      barsSlot_.pack_start(*Gtk::make_managed<AudioRenderingBar>(*links_.rendering, links_.settings), Gtk::PACK_SHRINK);
      return true;
    }
  }
  if (barsMade_ == 2) {
    ++barsMade_;
    if (!moveBar_) {
      makeMoveBar();
      showMoveBar(links_.binder.state());
      return true;
    }
  }
  return false;
}

void ContentsScreen::makeMoveBar() {
  moveBar_ = Gtk::make_managed<MoveBar>([this](MoveBarControl control) {
    switch (control) {
      case MoveBarControl::up: return links_.binder.add(bloc::BinderMoveRequested(bloc::MoveDirection::up));
      case MoveBarControl::down: return links_.binder.add(bloc::BinderMoveRequested(bloc::MoveDirection::down));
      case MoveBarControl::outdent: return links_.binder.add(bloc::BinderMoveRequested(bloc::MoveDirection::outdent));
      case MoveBarControl::indent: return links_.binder.add(bloc::BinderMoveRequested(bloc::MoveDirection::indent));
      case MoveBarControl::moveTo: return platform::detach(chooseMoveTarget());
      case MoveBarControl::merge: return links_.binder.add(bloc::BinderMergeRequested());
      case MoveBarControl::trash: return links_.binder.add(bloc::BinderTrashRequested());
    }
  });
  moveBar_->set_no_show_all(true);
  moveBar_->hide();  // until move mode
  moveBarSlot_.pack_start(*moveBar_, Gtk::PACK_SHRINK);
}

void ContentsScreen::showMoveBar(const bloc::BinderState& state) {
  if (state.moveMode) {
    if (!moveBar_) makeMoveBar();
    moveBar_->show(moveBarEnabling(state), moveSubject(state));
    moveBar_->show_all();
    moveBar_->set_visible(true);
  } else if (moveBar_) {
    moveBar_->hide();
  }
}

void ContentsScreen::onListShown() {
  listShown_ = true;
  while (makeNextBar()) {
  }
  if (steppingAhead_) {
    // Shown before its first rows were made: they are made now, as on a
    // visit that made the screen.
    cancelPass();
    restWaitsForShowing_ = false;
    return showRows(links_.binder.state());
  }
  if (!std::exchange(restWaitsForShowing_, false) || morePlaces_.connected()) return;
  placesPending_ = false;
  passLater(true);
}

void ContentsScreen::onState(const bloc::BinderState& state) {
  if (!state.structure) {
    rowsSource_ = {};
    body_.set_visible_child("loading");
    find_.hide();
    done_.hide();
    fabs_.hide();
    return;
  }
  body_.set_visible_child("tree");
  heading_.set_text(state.moveMode ? std::to_string(state.selected.size()) + " selected" : "Contents");
  done_.set_visible(state.moveMode);
  find_.set_visible(!state.moveMode);
  // A state that changes nothing the rows show makes no pass: over a long
  // draft's rows, a pass cost a click that only focused a chapter more than
  // all else it did.
  if (takeRowsSource(state)) showRows(state);
  showMoveBar(state);
  showDial(state);
  showMessage(state);
  if (state.lastCreatedId) {
    const std::string created = *state.lastCreatedId;
    links_.binder.add(bloc::BinderCreatedConsumed());
    links_.editor.add(bloc::EditorOpenRequested(created));
    links_.openWrite();
  }
}

bool ContentsScreen::takeRowsSource(const bloc::BinderState& state) {
  bool changed = false;
  auto take = [&changed](auto& kept, const auto& now) {
    if (kept == now) return;
    kept = now;
    changed = true;
  };
  take(rowsSource_.structure, state.structure);
  take(rowsSource_.meta, state.meta);
  take(rowsSource_.expanded, state.expanded);
  take(rowsSource_.moveMode, state.moveMode);
  take(rowsSource_.selected, state.selected);
  return changed;
}

// The looks of the visible rows, top down.
std::vector<RowLook> ContentsScreen::looksOf(const std::vector<format::FlatNode>& visible,
                                             const bloc::BinderState& state) const {
  const bool marksAudio = links_.rendering && links_.settings.state().prerenderAudio;
  // Roots, set in another face, keep a height of their own: the places that
  // show them when a folder collapses or expands have few rows below them.
  const bool synopsisLines = anyRowShowsASynopsis(*state.structure);
  std::vector<RowLook> looks;
  looks.reserve(visible.size());
  bool inTrash = false;
  for (const format::FlatNode& row : visible) {
    if (row.depth == 0) inTrash = false;
    looks.push_back(lookOf(row, state, openDocId_, inTrash));
    looks.back().synopsisLine = synopsisLines && !format::isRoot(row.node->kind);
    if (marksAudio && row.node->kind == format::NodeKind::text && !inTrash) {
      looks.back().audio = audioMarkOf(links_.rendering->renderState(), row.node->id);
    }
    if (row.depth == 0) inTrash = row.node->kind == format::NodeKind::trashRoot;
  }
  return looks;
}

// The list's rows are places: the n-th row shows the n-th visible node, and
// a row takes a new look only when what it shows changed. A move changes
// what a few places show and never re-orders the list's children, because
// GTK restyles every later sibling of a row that is removed or inserted,
// which in a long draft costs far more than the rows that moved.
void ContentsScreen::showRows(const bloc::BinderState& state) {
  if (!state.structure) return;
  // Made ahead, the screen makes its bars first, then its rows a step at a
  // time; a change meanwhile waits for the next step.
  if (!listShown_ && steppingAhead_) return;
  if (!listShown_ && barsMade_ < kBars) return stepAheadLater();
  const auto passStarted = std::chrono::steady_clock::now();
  // The rows changed by the steps before this one, for the frame they wait for.
  std::size_t changedPlaces = std::exchange(changesBeforeFrame_, 0);
  const std::vector<format::FlatNode> visible = state.visibleRows();
  const std::vector<RowLook> looks = looksOf(visible, state);
  // The focus stays with the node, not the place.
  auto* focusPlace = dynamic_cast<ContentsRow*>(list_.get_focus_child());
  std::size_t focusedAt = visible.size();
  if (focusPlace) {
    focusedAt = 0;
    while (focusedAt < looks.size() && looks[focusedAt].id != focusPlace->look().id) ++focusedAt;
  }

  // Places beyond the visible rows retire from the end, so no row before
  // them moves, and wait there for the rows of a folder expanded later:
  // taking a row out of a long list costs GTK far more than retiring it, and
  // a retired place takes a new look for less than a new row costs.
  // What the next frame must show (the places that go, the rows in view,
  // the focused one and a first visit's first rows) is done in steps of
  // kUrgentPassBudget, each once the main loop has answered what came
  // meanwhile and all of them before the frame, which shows the change whole.
  // Nothing is urgent on a screen made ahead that has not shown yet.
  std::size_t urgentDone = 0;
  auto urgentOutOfTime = [&] {
    return listShown_ && urgentDone > 0 && std::chrono::steady_clock::now() >= passStarted + kUrgentPassBudget;
  };
  while (shown_ > visible.size()) {
    if (urgentOutOfTime()) return passBeforeFrame(changedPlaces);
    ContentsRow* place = places_[--shown_];
    if (dropMark_ == place) clearDropMark();
    place->retire();
    ++urgentDone;
  }
  std::optional<std::size_t> draftPlace;
  for (std::size_t i = 0; i < visible.size() && !draftPlace; ++i) {
    if (visible[i].node->kind == format::NodeKind::draftRoot) draftPlace = i;
  }
  // A long list is made, or takes a change every row shows, a pass at a
  // time: the first pass's rows fill the window, so it draws at once, and
  // each later pass runs once the window has drawn and stops once it has
  // taken its budget, so the window never waits long for its next frame. A
  // pass is bounded by time, not by rows, because GTK takes longer over each
  // row added to a long list than to a short one. A row that takes a new
  // look costs the next frame several times the time again, to restyle and
  // measure it, so a pass that changes rows stops sooner.
  auto outOfTime = [&] {
    return changedPlaces >= kChangesPerPass ||
           std::chrono::steady_clock::now() >= passStarted + (changedPlaces > 0 ? kChangePassBudget : kPassBudget);
  };
  auto showAt = [&](std::size_t i) {
    if (i >= shown_ || !places_[i]->show(looks[i])) return false;
    partsShown_.insert(i);
    measureAhead(*places_[i]);
    ++rowsBuilt_;
    ++changedPlaces;
    return true;
  };
  // The rows in view and the focused node's take their looks first, so the
  // window's next frame shows the change where the author looks.
  const auto [firstInView, lastInView] = placesInView();
  for (std::size_t i = firstInView; i <= lastInView && i < shown_; ++i) {
    if (places_[i]->look() == looks[i]) continue;
    if (urgentOutOfTime()) return passBeforeFrame(changedPlaces);
    urgentDone += showAt(i) ? 1 : 0;
  }
  showAt(focusedAt);

  const bool opening = !opened_;
  const std::size_t reach = opening ? std::min(visible.size(), kFirstPassRows) : visible.size();
  bool more = reach < visible.size();
  bool changedOne = changedPlaces > 0;  // a later pass changes one row at least
  std::size_t madeHidden = 0;
  bool stepsAhead = false;
  for (std::size_t i = 0; i < reach; ++i) {
    if (i < shown_ && places_[i]->look() == looks[i]) continue;
    if (!listShown_ && madeHidden == kRowsPerStepAhead) {
      stepsAhead = true;
      break;
    }
    ++madeHidden;
    // A place that comes back into the list in view (an expand below the
    // list's last row) is as urgent as one that changes there.
    const bool inView = i >= firstInView && i <= lastInView;
    if ((opening || inView) && urgentOutOfTime()) return passBeforeFrame(changedPlaces);
    if (!opening && !inView && changedOne && outOfTime()) {
      more = true;
      break;
    }
    changedOne = true;
    ++urgentDone;
    if (i < shown_) {
      showAt(i);
      continue;
    }
    if (shown_ < places_.size()) {
      // A retired place shows again, in its place at the end.
      ContentsRow* place = places_[shown_++];
      place->show(looks[i]);
      place->reinstate();
      partsShown_.insert(shown_ - 1);
      measureAhead(*place);
      ++rowsBuilt_;
      ++changedPlaces;
      continue;
    }
    auto* place = Gtk::make_managed<ContentsRow>(looks[i], rowActions_);
    place->show_all();
    ++rowsBuilt_;
    list_.append(*place);
    partsShown_.insert(places_.size());
    places_.push_back(place);
    ++shown_;
  }
  // The first rows of a screen made ahead wait for its showing, and the rest
  // of a list's rows for the frame that shows its first ones: a change that
  // comes before that frame makes no more rows than the first pass does.
  if (!opening || !more) opened_ = listShown_;
  if (stepsAhead || (!listShown_ && barsMade_ < kBars)) {
    stepAheadLater();
  } else if (more) {
    // First rows made for a list that shows are drawn before the next pass
    // makes more: made before that frame, they would all be laid out in it.
    passLater(changedPlaces > 0 || opening);
  }
  if (focusedAt < shown_ && places_[focusedAt] != focusPlace) places_[focusedAt]->grab_focus();

  // The hint follows the draft's row while the draft is empty.
  const bool hint = draftPlace && *draftPlace < shown_ && state.structure->draft().children.empty() && !state.moveMode;
  const std::optional<std::size_t> hintAfter = hint ? draftPlace : std::nullopt;
  if (hintAfter == hintAfter_) return;
  if (emptyDraft_) list_.remove(*emptyDraft_);  // managed: removing destroys it
  emptyDraft_ = nullptr;
  hintAfter_ = hintAfter;
  if (!hintAfter) return;
  emptyDraft_ = keyed(Gtk::make_managed<Gtk::ListBoxRow>(), "contents.emptyDraft");
  auto* text = Gtk::make_managed<Gtk::Label>("No scenes yet. Tap New scene to start one.");
  text->set_xalign(0);
  text->set_margin_start(44);
  text->get_style_context()->add_class("muted");
  emptyDraft_->add(*text);
  emptyDraft_->set_activatable(false);
  emptyDraft_->set_can_focus(false);
  emptyDraft_->show_all();
  list_.insert(*emptyDraft_, static_cast<int>(*hintAfter + 1));
}

// A row that took a new look is styled and measured now, within the step
// that changed it, so that the frame that shows it only places it.
void ContentsScreen::measureAhead(ContentsRow& place) {
  const int width = list_.get_allocated_width();
  if (width <= 1 || !list_.get_mapped()) return;
  int minimum = 0;
  int natural = 0;
  place.get_preferred_width(minimum, natural);
  place.get_preferred_height_for_width(width, minimum, natural);
}

void ContentsScreen::passLater(bool afterFrame) {
  if (placesPending_) return;
  placesPending_ = true;
  if (!listShown_ || hiddenSinceShown()) {
    restWaitsForShowing_ = true;
    return;
  }
  GdkFrameClock* frames =
      afterFrame && list_.get_mapped() ? gtk_widget_get_frame_clock(GTK_WIDGET(list_.gobj())) : nullptr;
  if (!frames) {
    morePlaces_ = Glib::signal_idle().connect(
        [this] {
          runPass(true);
          return false;
        },
        Glib::PRIORITY_DEFAULT_IDLE);
    return;
  }
  passAfterFrame(frames, Glib::PRIORITY_DEFAULT_IDLE);
}

void ContentsScreen::stepAheadLater() {
  cancelPass();
  placesPending_ = true;
  steppingAhead_ = true;
  // The window's frames reach the screen once it is in the window, hidden
  // or not; until then the first step waits for that.
  if (GdkFrameClock* frames = gtk_widget_get_frame_clock(GTK_WIDGET(gobj()))) {
    return passAfterFrame(frames, Glib::PRIORITY_LOW);
  }
  morePlaces_ = signal_realize().connect([this] { stepAheadLater(); });
}

void ContentsScreen::passAfterFrame(GdkFrameClock* frames, int priority) {
  // Once the frame showing this pass has drawn, so that one frame never
  // lays out the rows of several passes and the loop answers in between.
  // A frame that is late while the list shows is still to come (the window
  // waits for the compositor, say), and the pass waits with it; without the
  // list on the screen (the window hidden meanwhile) none comes.
  framePriority_ = priority;
  frames_ = GDK_FRAME_CLOCK(g_object_ref(frames));
  framePainted_ = g_signal_connect_swapped(frames_, "after-paint", G_CALLBACK(+[](ContentsScreen* self) {
                                             self->frameLate_.disconnect();
                                             platform::ui::endFrameWait(self->frames_, self->framePainted_);
                                             self->morePlaces_ = Glib::signal_idle().connect(
                                                 [self] {
                                                   self->runPass(true);
                                                   return false;
                                                 },
                                                 self->framePriority_);
                                           }),
                                           this);
  frameLate_ = Glib::signal_timeout().connect(
      [this] {
        if (list_.get_mapped()) return true;
        runPass(true);
        return false;
      },
      static_cast<unsigned>(kNoFrameFor.count()), priority);
  gdk_frame_clock_request_phase(frames_, GDK_FRAME_CLOCK_PHASE_AFTER_PAINT);
}

void ContentsScreen::passBeforeFrame(std::size_t changed) {
  cancelPass();
  placesPending_ = true;
  changesBeforeFrame_ = changed;
  // Above the frame's own priority, below the window's events.
  morePlaces_ = Glib::signal_idle().connect(
      [this] {
        runPass(false);
        return false;
      },
      G_PRIORITY_HIGH_IDLE);
}

void ContentsScreen::cancelPass() {
  morePlaces_.disconnect();
  frameLate_.disconnect();
  platform::ui::endFrameWait(frames_, framePainted_);
  placesPending_ = false;
  steppingAhead_ = false;
}

void ContentsScreen::runPass(bool framed) {
  cancelPass();
  // A pass that waited for a frame while the list went out of sight waits
  // for it to show again; what a frame must show is still done at once.
  if (framed && hiddenSinceShown()) return passLater(true);
  if (framed) opened_ = listShown_;
  if (!listShown_ && makeNextBar()) return stepAheadLater();
  showRows(links_.binder.state());
}

void ContentsScreen::showMessage(const bloc::BinderState& state) {
  if (!state.message || shownMessage_ == state.message->id) return;
  shownMessage_ = state.message->id;
  links_.messenger.clear();
  SnackBar bar(state.message->text, kPlainFor);
  if (state.message->undoable) {
    bar = SnackBar(
        state.message->text, "Undo", [binder = &links_.binder] { binder->add(bloc::BinderUndoRequested()); },
        kUndoableFor);
  }
  bar.key = "contents.snack";
  links_.messenger.show(std::move(bar));
}

void ContentsScreen::onSettings() {
  const bloc::BinderState& state = links_.binder.state();
  if (!state.structure) return;
  showRows(state);
  showDial(state);
}

void ContentsScreen::showDial(const bloc::BinderState& state) {
  if (state.moveMode) {
    dial_.setOpen(false);
    dial_.hide();
    dictateNew_.hide();
    return;
  }
  dial_.show();
  const TypeWords words = typeWordsOf(state);
  const bool dictates = links_.later.dictation && links_.later.voiceTarget && links_.settings.state().voiceOn;
  std::string where;
  if (state.focusFolderId) {
    if (const auto* folder = state.structure->find(*state.focusFolderId)) where = " in " + folder->title;
  }
  dictateNew_.set_tooltip_text("Dictate new " + words.document + " here");
  platform::ui::setAccessibleName(dictateNew_, "Dictate new " + words.document + " here" + where);
  dictateNew_.set_visible(dictates);
  dial_.setActions({
      DialAction{"contents.newChapter", "folder-new-symbolic", "New " + words.folder,
                 [this] { platform::detach(newFolder()); }},
      DialAction{"contents.newScene", "document-new-symbolic", "New " + words.document + where,
                 [this] {
                   const Placement place = placeNewDocument(links_.binder.state(), openDocId_);
                   links_.binder.add(bloc::BinderNewDocumentRequested(place.afterId, place.parentId));
                 }},
  });
  fabs_.set_visible(true);
}

void ContentsScreen::onActivated(Gtk::ListBoxRow* activated) {
  auto* row = dynamic_cast<ContentsRow*>(activated);
  if (!row || std::exchange(longPressed_, false)) return;
  const bloc::BinderState& state = links_.binder.state();
  if (!state.structure) return;
  const format::BinderNode* node = state.structure->find(row->look().id);
  if (!node) return;
  const bool root = format::isRoot(node->kind);
  if (state.moveMode) {
    if (!root) links_.binder.add(bloc::BinderSelectionToggled(node->id));
    return;
  }
  const bool trashed = state.structure->isInTrash(node->id);
  if (node->file && !trashed) {
    links_.binder.add(bloc::BinderFolderFocused(std::nullopt));
    links_.editor.add(bloc::EditorOpenRequested(node->id));
    links_.openWrite();
  } else if (node->kind == format::NodeKind::folder || root) {
    if (node->kind == format::NodeKind::folder && !trashed) links_.binder.add(bloc::BinderFolderFocused(node->id));
    if (!clickMovesFocus_) return links_.binder.add(bloc::BinderToggleExpanded(node->id));
    // The focus a click moved is drawn in a frame of its own, before the
    // rows the toggle changes: GTK restyles every row after a row whose focus
    // changed, and in one frame with those rows the two held the window as
    // long as both together.
    afterNextFrame(list_, [this, alive = alive_, id = node->id] {
      if (*alive) links_.binder.add(bloc::BinderToggleExpanded(id));
    });
  } else if (trashed) {
    platform::detach(offerPutBack(node->id));
  }
}

void ContentsScreen::listenToPresses() {
  longPress_ = Gtk::GestureLongPress::create(list_);
  longPress_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  longPress_->signal_begin().connect([this](GdkEventSequence*) { longPressed_ = false; });
  longPress_->signal_pressed().connect([this](double, double y) {
    auto* row = dynamic_cast<ContentsRow*>(list_.get_row_at_y(static_cast<int>(y)));
    if (!row) return;
    const RowLook& look = row->look();
    if (look.moveMode || format::isRoot(look.kind) || look.inTrash) return;
    longPressed_ = true;
    links_.binder.add(bloc::BinderMoveModeEntered(look.id));
  });
  secondary_ = Gtk::GestureMultiPress::create(list_);
  secondary_->set_button(GDK_BUTTON_SECONDARY);
  secondary_->signal_pressed().connect([this](int, double, double y) {
    auto* row = dynamic_cast<ContentsRow*>(list_.get_row_at_y(static_cast<int>(y)));
    if (!row || row->look().moveMode || row->look().kind == format::NodeKind::trashRoot) return;
    const GdkEvent* event =
        gtk_gesture_get_last_event(GTK_GESTURE(secondary_->gobj()), secondary_->get_current_sequence());
    openMenu(row->look().id, *row, event);
  });
}

// The list marks the row it is pressed on with a state of its own while the
// pointer is on it, and a state changed on one row makes GTK restyle every
// row after it: at 1,600 scenes a press on a chapter's title held the window
// for a frame of restyling before the click had done anything. The screen
// takes the first button's presses on rows itself and does as the list
// does, with a shade the row paints in place of the state: the pressed row
// is shaded while the pointer is on it, and a release there activates it
// (the row takes the focus and is activated) unless the press was a second
// one in quick succession. The long press, a gesture of its own, still sees
// every press.
void ContentsScreen::listenToClicks() {
  list_.signal_button_press_event().connect(
      [this](GdkEventButton* event) {
        if (event->button != GDK_BUTTON_PRIMARY) return false;
        if (event->type == GDK_2BUTTON_PRESS || event->type == GDK_3BUTTON_PRESS) {
          if (pressed_) ++presses_;
          return pressed_ != nullptr;
        }
        cancelPress();
        auto* row = dynamic_cast<ContentsRow*>(list_.get_row_at_y(static_cast<int>(listYOf(event->window, event->y))));
        if (!row || !row->is_sensitive()) return false;
        pressed_ = row;
        presses_ = 1;
        pressed_->setPressed(true);
        return true;
      },
      false);
  list_.signal_button_release_event().connect(
      [this](GdkEventButton* event) {
        if (event->button != GDK_BUTTON_PRIMARY || !pressed_) return false;
        ContentsRow* row = pressed_;
        // The shade says whether the pointer is still on the row; the list
        // answers only for its height.
        const bool click = presses_ == 1 && row->pressed() &&
                           list_.get_row_at_y(static_cast<int>(listYOf(event->window, event->y))) == row;
        cancelPress();
        if (!click) return true;
        clickMovesFocus_ = !row->has_focus();
        row->activate();
        clickMovesFocus_ = false;
        return true;
      },
      false);
  list_.signal_grab_broken_event().connect(
      [this](GdkEventGrabBroken*) {
        cancelPress();
        return false;
      },
      false);
}

void ContentsScreen::cancelPress() {
  if (pressed_) pressed_->setPressed(false);
  pressed_ = nullptr;
}

// The list marks the row under the pointer with a state of its own, and a
// state changed on one row makes GTK restyle every row after it: at 1,600
// scenes each row the pointer crossed held the window for a frame of
// restyling. The rows are tinted by the screen instead, and the list's own
// handlers never see the pointer come, move or go; the windows around the
// list still do.
void ContentsScreen::listenToPointer() {
  list_.signal_enter_notify_event().connect(
      [this](GdkEventCrossing* event) {
        g_signal_stop_emission_by_name(list_.gobj(), "enter-notify-event");
        pointerInList_ = true;
        hoverAt(event->window, event->y);
        return false;
      },
      false);
  list_.signal_motion_notify_event().connect(
      [this](GdkEventMotion* event) {
        g_signal_stop_emission_by_name(list_.gobj(), "motion-notify-event");
        // A press keeps the pointer's motions coming to the list after it
        // has left it, at the height of a row but beside it.
        if (pointerInList_) hoverAt(event->window, event->y);
        return false;
      },
      false);
  list_.signal_leave_notify_event().connect(
      [this](GdkEventCrossing* event) {
        g_signal_stop_emission_by_name(list_.gobj(), "leave-notify-event");
        // Into a row's own control the pointer is still on the row.
        pointerInList_ = event->detail == GDK_NOTIFY_INFERIOR;
        hoverAt(event->window, pointerInList_ ? std::optional(event->y) : std::nullopt);
        return false;
      },
      false);
}

double ContentsScreen::listYOf(GdkWindow* window, double y) {
  // From the window the event came to, up to the list's own.
  GdkWindow* own = list_.get_window() ? list_.get_window()->gobj() : nullptr;
  for (GdkWindow* at = window; at && at != own; at = gdk_window_get_effective_parent(at)) {
    double parentY = 0;
    gdk_window_coords_to_parent(at, 0, 0, nullptr, &parentY);
    y += parentY;
  }
  return y;
}

void ContentsScreen::hoverAt(GdkWindow* window, std::optional<double> y) {
  ContentsRow* row = nullptr;
  if (y) row = dynamic_cast<ContentsRow*>(list_.get_row_at_y(static_cast<int>(listYOf(window, *y))));
  // The pressed row is shaded only while the pointer is on it.
  if (pressed_) pressed_->setPressed(row == pressed_);
  if (row == hovered_) return;
  if (hovered_) hovered_->setHovered(false);
  hovered_ = row;
  if (hovered_) hovered_->setHovered(true);
}

std::pair<DropDecision, Gtk::ListBoxRow*> ContentsScreen::dropAt(const std::string& id, double listY) {
  // The rows point into the state, so they are taken from the current one.
  const std::vector<format::FlatNode> rows = links_.binder.state().visibleRows();
  auto index = [&rows](const std::string& rowId) {
    std::size_t at = 0;
    while (at < rows.size() && rows[at].node->id != rowId) ++at;
    return at;
  };
  Gtk::ListBoxRow* target = list_.get_row_at_y(static_cast<int>(listY));
  std::size_t to = rows.size();
  if (auto* row = dynamic_cast<ContentsRow*>(target)) {
    to = index(row->look().id);
  } else if (listY >= 0 && !rows.empty()) {
    to = rows.size() - 1;  // below the last row
    target = rowOf(rows.back().node->id);
  }
  if (to >= rows.size()) return {{}, nullptr};
  return {decideDrop(rows, index(id), to), target};
}

void ContentsScreen::onDragOver(const std::string& id, double listY) {
  const auto [decision, target] = dropAt(id, listY);
  Gtk::ListBoxRow* marked = decision.kind == DropDecision::Kind::move ? target : nullptr;
  const char* line = decision.lineBelow ? "drop-below" : "drop-above";
  if (marked == dropMark_ && (!marked || marked->get_style_context()->has_class(line))) return;
  clearDropMark();
  if (!marked) return;
  dropMark_ = marked;
  dropMark_->get_style_context()->add_class(line);
}

void ContentsScreen::clearDropMark() {
  if (dropMark_) {
    dropMark_->get_style_context()->remove_class("drop-below");
    dropMark_->get_style_context()->remove_class("drop-above");
  }
  dropMark_ = nullptr;
}

void ContentsScreen::onDrop(const std::string& id, double listY) {
  clearDropMark();
  const DropDecision decision = dropAt(id, listY).first;
  if (decision.kind == DropDecision::Kind::otherFolder) {
    SnackBar bar(kDragWithinAFolder, kDragHintFor);
    bar.key = "contents.snack";
    links_.messenger.show(std::move(bar));
    return;
  }
  if (decision.kind != DropDecision::Kind::move) return;
  links_.binder.add(bloc::BinderReorderRequested(decision.id, decision.index, decision.parentId));
}

ContentsRow* ContentsScreen::rowOf(const std::string& id) {
  const auto shown = places_.begin() + static_cast<std::ptrdiff_t>(shown_);
  auto found = std::find_if(places_.begin(), shown, [&id](ContentsRow* row) { return row->look().id == id; });
  return found == shown ? nullptr : *found;
}

std::pair<std::size_t, std::size_t> ContentsScreen::placesInView() {
  // The list finds the row at a height by a binary search over its rows'
  // places; a row's index in the list is its place, past the hint one more.
  const auto placeAt = [this](double y, std::size_t otherwise) {
    Gtk::ListBoxRow* row = list_.get_row_at_y(static_cast<int>(y));
    if (!row || row == emptyDraft_) return otherwise;
    int index = row->get_index();
    if (emptyDraft_ && index > emptyDraft_->get_index()) --index;
    const auto place = static_cast<std::size_t>(index);
    return index >= 0 && place < shown_ && places_[place] == row ? place : otherwise;
  };
  const Glib::RefPtr<Gtk::Adjustment> scrolled = scroller_.get_vadjustment();
  const std::size_t first = placeAt(scrolled->get_value(), 0);
  // With no row at the window's foot, the list ends above it: rows of the
  // first one's height fill the rest.
  const int rowHeight = first < shown_ ? places_[first]->get_allocated_height() : 0;
  const auto fitting =
      rowHeight > 1 ? static_cast<std::size_t>(scrolled->get_page_size() / rowHeight) + 1 : kFirstPassRows;
  return {first, placeAt(scrolled->get_value() + scrolled->get_page_size(), first + fitting)};
}

void ContentsScreen::keepPartsNearView() {
  farCheck_.disconnect();
  if (!list_.get_mapped()) return;
  // A window's height of rows either side keeps its parts at least, so that
  // a page scrolled shows its rows whole at once. The rows that show or
  // hide theirs make GTK lay out the whole list again, each of its rows, so
  // two windows' height either side show theirs, and only once the view
  // comes within a window's height of either end of them do the rows
  // around it take their place: a page scrolled, not each step of it.
  const auto [first, last] = placesInView();
  const std::size_t page = last - first + 1;
  const bool roomAbove = nearFrom_ == 0 || first >= nearFrom_ + page;
  const bool roomBelow = nearTo_ == shown_ || last + page < nearTo_;
  if (nearTo_ > shown_ || nearFrom_ >= nearTo_ || !roomAbove || !roomBelow) {
    nearFrom_ = first > 2 * page ? first - 2 * page : 0;
    nearTo_ = std::min(shown_, last + 2 * page + 1);
    for (std::size_t i = nearFrom_; i < nearTo_; ++i) {
      places_[i]->keepFar(false);
      partsShown_.insert(i);
    }
  }
  const std::size_t from = nearFrom_;
  const std::size_t to = nearTo_;
  // The parts of the rows far off, above and below, can wait, and hide a
  // few at a time. Only the rows that show theirs are looked at, so the
  // cost follows the rows near the view, not the length of the list.
  const auto started = std::chrono::steady_clock::now();
  std::size_t looked = 0;
  for (auto place = partsShown_.begin(); place != partsShown_.end();) {
    if (*place >= from && *place < to) {
      place = partsShown_.lower_bound(to);
      continue;
    }
    const std::size_t i = *place;
    if (i < shown_) places_[i]->keepFar(true);
    // A retired place is noted again when it shows a node.
    place = i >= shown_ || places_[i]->far() ? partsShown_.erase(place) : std::next(place);
    if (++looked % 16 == 0 && std::chrono::steady_clock::now() >= started + kFarPartsBudget) {
      return keepPartsNearViewSoon();
    }
  }
}

void ContentsScreen::keepPartsNearViewAtFrame() {
  if (nearAtFrame_) return;
  nearAtFrame_ = gtk_widget_add_tick_callback(
      GTK_WIDGET(list_.gobj()),
      +[](GtkWidget*, GdkFrameClock*, gpointer self) {
        auto* screen = static_cast<ContentsScreen*>(self);
        screen->nearAtFrame_ = 0;
        ++screen->nearPassesAtFrames_;
        screen->keepPartsNearView();
        return gboolean(G_SOURCE_REMOVE);
      },
      this, nullptr);
}

void ContentsScreen::keepPartsNearViewSoon() {
  if (farCheck_.connected()) return;
  farCheck_ = Glib::signal_idle().connect(
      [this] {
        keepPartsNearView();
        return false;
      },
      Glib::PRIORITY_DEFAULT_IDLE);
}

Gtk::Window* ContentsScreen::window() { return dynamic_cast<Gtk::Window*>(get_toplevel()); }

void ContentsScreen::openMenu(const std::string& id, Gtk::Widget& anchor, const GdkEvent* event) {
  // The menu opens now, while the event that asked for it is still there.
  platform::detach(runMenu(id, &anchor, const_cast<GdkEvent*>(event)));
}

Task<void> ContentsScreen::runMenu(std::string id, Gtk::Widget* anchor, GdkEvent* event) {
  const bloc::BinderState& state = links_.binder.state();
  if (!state.structure) co_return;
  const format::BinderNode* node = state.structure->find(id);
  if (!node) co_return;
  // Each entry of a feature shows only with that feature's holder.
  const services::AppSettings& settings = links_.settings.state();
  RowMenuSettings menuSettings;
  menuSettings.aiMode = links_.later.ai ? settings.aiMode : services::AiMode::off;
  menuSettings.voiceOn = links_.later.readAloud && links_.readingPages && settings.voiceOn;
  menuSettings.prerenderAudio = links_.later.prerenderer && settings.prerenderAudio;
  std::vector<RowMenuItem> items = rowMenuItems(*state.structure, *node, menuSettings);
  std::erase_if(items, [this](const RowMenuItem& item) {
    return (item.command == RowCommand::info && !links_.showInspector) ||
           (item.command == RowCommand::writeScene && !links_.starters);
  });
  std::vector<MenuEntry> entries;
  for (const RowMenuItem& item : items)
    entries.push_back(MenuEntry{item.key, item.label, "", true, item.separatorBefore});
  if (entries.empty()) co_return;
  const bool pointer = event && event->type == GDK_BUTTON_PRESS;
  std::shared_ptr<bool> alive = alive_;
  Task<std::optional<std::string>> menu =
      showKeyedMenu(*anchor, std::move(entries), pointer ? MenuPlacement::atPointer(event) : MenuPlacement::atWidget());
  std::optional<std::string> chosen = co_await menu;
  if (!chosen || !*alive || !rowOf(id)) co_return;
  for (const RowMenuItem& item : items) {
    if (item.key != *chosen) continue;
    Task<void> running = runCommand(item.command, id);
    co_await running;
  }
}

Task<void> ContentsScreen::runCommand(RowCommand command, std::string id) {
  const bloc::BinderState& state = links_.binder.state();
  if (!state.structure) co_return;
  const format::BinderNode* node = state.structure->find(id);
  if (!node) co_return;
  if (command == RowCommand::rename) {
    Task<void> renaming = rename(id);
    co_await renaming;
  } else if (command == RowCommand::info) {
    links_.showInspector(*this, id);
  } else if (command == RowCommand::newHere) {
    if (format::isMatterRoot(node->kind)) {
      links_.binder.add(bloc::BinderNewDocumentRequested(std::nullopt, id, std::string("New page")));
    } else if (node->kind == format::NodeKind::folder) {
      links_.binder.add(bloc::BinderNewDocumentRequested(std::nullopt, id));
    } else {
      links_.binder.add(bloc::BinderNewDocumentRequested(id, std::nullopt));
    }
  } else if (command == RowCommand::move) {
    links_.binder.add(bloc::BinderMoveModeEntered(id));
  } else if (command == RowCommand::trash) {
    links_.binder.add(bloc::BinderTrashRequested(std::vector<std::string>{id}));
  } else if (command == RowCommand::putBack) {
    links_.binder.add(bloc::BinderPutBackRequested(id));
  } else if (command == RowCommand::readAloud) {
    Task<void> reading = readAloud(id, node->title);
    co_await reading;
  } else if (command == RowCommand::templateChoice) {
    Task<void> choosing = chooseTemplate(id);
    co_await choosing;
  } else if (command == RowCommand::renderAudio) {
    renderFirst(*node);
  } else if (command == RowCommand::writeScene && links_.starters) {
    Task<void> writing = links_.starters->writeSceneFromSynopsis(id);
    co_await writing;
  }
}

// New pages under a folder start as a copy of its template, a Research page.
Task<void> ContentsScreen::chooseTemplate(std::string id) {
  const format::BinderNode* node = links_.binder.state().structure->find(id);
  Gtk::Window* parent = window();
  if (!node || !parent) co_return;
  const std::vector<TemplateOption> options = templateOptions(*links_.binder.state().structure, *node);
  const std::string title = node->title;
  // The sheet answers the chosen page's id, or the empty text for none.
  const std::function<Gtk::Widget*(SheetCloser<std::string>)> build =
      [options, title](SheetCloser<std::string> closer) -> Gtk::Widget* {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    auto* heading = nameLabel("New pages in \u201c" + platform::shownInSentence(title) + "\u201d start as");
    heading->set_margin_start(16);
    heading->get_style_context()->add_class("card-title");
    column->pack_start(*heading, Gtk::PACK_SHRINK);
    for (const TemplateOption& option : options) {
      auto* entry =
          sheetEntry(option.templateId ? "text-x-generic-symbolic" : "document-new-symbolic", option.label, option.key);
      entry->signal_clicked().connect([closer, chosen = option.templateId.value_or("")] { closer.close(chosen); });
      column->pack_start(*entry, Gtk::PACK_SHRINK);
      if (options.size() == 1) {
        auto* note = Gtk::make_managed<Gtk::Label>(kNoTemplatePages);
        note->set_xalign(0);
        note->set_margin_start(16);
        note->set_line_wrap(true);
        note->get_style_context()->add_class("muted");
        column->pack_start(*note, Gtk::PACK_SHRINK);
      }
    }
    return column;
  };
  std::shared_ptr<bool> alive = alive_;
  Task<std::optional<std::string>> showing =
      showModalSheet<std::string>(*parent, SheetOptions{.key = "template.dialog"}, build);
  std::optional<std::string> chosen = co_await showing;
  if (!chosen || !*alive || !rowOf(id)) co_return;
  Task<void> setting = links_.repository.setTemplate(id, chosen->empty() ? std::nullopt : std::optional(*chosen));
  co_await setting;
}

// The reader takes the pages from disk, so the editor saves first.
Task<void> ContentsScreen::readAloud(std::string id, std::string title) {
  if (!links_.later.readAloud || !links_.readingPages) co_return;
  std::shared_ptr<bool> alive = alive_;
  Task<void> saving = links_.editor.flushNow();
  co_await saving;
  if (!*alive) co_return;
  links_.later.readAloud->playPages(links_.readingPages(id), title);
}

void ContentsScreen::renderFirst(const format::BinderNode& node) {
  if (!links_.later.prerenderer) return;
  // Nothing is queued that cannot be made: the author is told what is
  // missing and where to get it.
  if (const std::optional<std::string> missing = links_.rendering ? links_.rendering->unavailable() : std::nullopt) {
    SnackBar bar("The audio can\u2019t be rendered here. " + *missing, kUndoableFor);
    bar.key = "contents.snack";
    links_.messenger.clear();
    links_.messenger.show(std::move(bar));
    return;
  }
  std::vector<std::string> ids;
  for (const format::BinderNode* document : links_.binder.state().structure->documentsUnder(node.id)) {
    ids.push_back(document->id);
  }
  const std::size_t count = links_.later.prerenderer->renderNow(std::move(ids), std::nullopt);
  SnackBar bar(renderNextMessage(count, node.title), kPlainFor);
  bar.key = "contents.snack";
  links_.messenger.clear();
  links_.messenger.show(std::move(bar));
}

void ContentsScreen::dictateNew() {
  if (!links_.later.dictation || !links_.later.voiceTarget) return;
  const Placement place = placeNewDocument(links_.binder.state(), openDocId_);
  platform::detach(write::dictateNewScene(
      *this,
      write::DictationActionLinks{links_.editor, links_.repository, *links_.later.dictation, *links_.later.voiceTarget,
                                  [open = links_.openWrite](const std::string&) { open(); }},
      place.afterId, place.parentId));
}

Task<void> ContentsScreen::rename(std::string id) {
  const format::BinderNode* node = links_.binder.state().structure->find(id);
  Gtk::Window* parent = window();
  if (!node || !parent) co_return;
  std::shared_ptr<bool> alive = alive_;
  Task<std::optional<std::string>> asking =
      promptText(*parent, "Rename", "Title", "Rename", renameOptions(node->title));
  std::optional<std::string> title = co_await asking;
  if (!title || !*alive) co_return;
  links_.binder.add(bloc::BinderNodeUpdated(id, [title = *title](const format::BinderNode& old) {
    format::BinderNode renamed = old;
    renamed.title = title;
    return renamed;
  }));
}

Task<void> ContentsScreen::newFolder() {
  const bloc::BinderState& state = links_.binder.state();
  Gtk::Window* parent = window();
  if (!state.structure || !parent) co_return;
  const std::string draftId = state.structure->draft().id;
  const std::string suggestion = links_.repository.nextFolderTitle(draftId);
  std::shared_ptr<bool> alive = alive_;
  Task<std::optional<std::string>> asking =
      promptText(*parent, "New " + typeWordsOf(state).folder, "Title", "Create", renameOptions(suggestion));
  std::optional<std::string> title = co_await asking;
  if (!title || !*alive) co_return;
  links_.binder.add(bloc::BinderNewFolderRequested(draftId, *title));
}

Task<void> ContentsScreen::confirmEmptyTrash() {
  const bloc::BinderState& state = links_.binder.state();
  Gtk::Window* parent = window();
  if (!state.structure || !parent) co_return;
  const std::size_t count = state.structure->trash().children.size();
  std::shared_ptr<bool> alive = alive_;
  Task<bool> asking = confirmDialog(*parent, ConfirmOptions{.key = "contents.emptyTrash.dialog",
                                                            .title = "Empty the Trash?",
                                                            .text = emptyTrashText(count),
                                                            .confirmLabel = "Empty trash",
                                                            .confirmKey = "contents.emptyTrash.confirm",
                                                            .destructive = true});
  const bool empty = co_await asking;
  if (empty && *alive) links_.binder.add(bloc::BinderEmptyTrashRequested());
}

Task<void> ContentsScreen::offerPutBack(std::string id) {
  const format::BinderNode* node = links_.binder.state().structure->find(id);
  Gtk::Window* parent = window();
  if (!node || !parent) co_return;
  const std::string title = node->title;
  std::shared_ptr<bool> alive = alive_;
  const std::function<Gtk::Widget*(SheetCloser<bool>)> build = [title](SheetCloser<bool> closer) -> Gtk::Widget* {
    auto* entry = sheetEntry("edit-undo-symbolic", "Put back \"" + title + "\"", "trash.putBack");
    entry->signal_clicked().connect([closer] { closer.close(true); });
    return entry;
  };
  Task<std::optional<bool>> showing = showModalSheet<bool>(*parent, SheetOptions{.key = "trash.sheet"}, build);
  std::optional<bool> chosen = co_await showing;
  if (chosen && *alive) links_.binder.add(bloc::BinderPutBackRequested(id));
}

Task<void> ContentsScreen::chooseMoveTarget() {
  const bloc::BinderState& state = links_.binder.state();
  Gtk::Window* parent = window();
  if (!state.structure || !parent) co_return;
  struct Candidate {
    std::string id;
    std::string title;
    std::size_t depth;
  };
  std::vector<Candidate> candidates;
  for (const format::FlatNode& row : moveToCandidates(*state.structure, state.selected)) {
    candidates.push_back({row.node->id, row.node->title, row.depth});
  }
  std::shared_ptr<bool> alive = alive_;
  const std::function<Gtk::Widget*(SheetCloser<std::string>)> build =
      [candidates](SheetCloser<std::string> closer) -> Gtk::Widget* {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    auto* heading = Gtk::make_managed<Gtk::Label>("Move to…");
    heading->set_xalign(0);
    heading->set_margin_start(16);
    heading->get_style_context()->add_class("card-title");
    column->pack_start(*heading, Gtk::PACK_SHRINK);
    for (const Candidate& candidate : candidates) {
      auto* entry = sheetEntry("folder-symbolic", candidate.title, "moveTo." + candidate.id,
                               18 * static_cast<int>(candidate.depth) + 16);
      entry->signal_clicked().connect([closer, id = candidate.id] { closer.close(id); });
      column->pack_start(*entry, Gtk::PACK_SHRINK);
    }
    return column;  // the sheet scrolls it
  };
  Task<std::optional<std::string>> showing =
      showModalSheet<std::string>(*parent, SheetOptions{.key = "moveTo.sheet"}, build);
  std::optional<std::string> target = co_await showing;
  if (target && *alive) links_.binder.add(bloc::BinderMoveToRequested(*target));
}

}  // namespace tavro::ui::contents
