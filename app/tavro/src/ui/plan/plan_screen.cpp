/*
 * Builds the planning page: a top bar above one area at a time, which is the cards of an empty
 * plan, the list of notes and codex entries, the mind map, or a button that starts a map. Changes
 * to the notes, map, settings, project, steps and workflows all end in redraw(), which picks the
 * area from the present states and has showArea() swap it in. Actions run the other way: they
 * change a bloc or a setting, and the page follows when its stream speaks. Coroutines and idle
 * callbacks outlive clicks and even the page, so they keep a copy of alive_ and test it before
 * using the page again.
 */
#include "tavro/ui/plan/plan_screen.hpp"

#include "tavro/ui/home_shell.hpp"
#include "tavro/ui/inspector/narrated_by.hpp"
#include "tavro/ui/library/library_rows.hpp"
#include "tavro/ui/plan/plan_rules.hpp"
#include "tavro/ui/plan/steps_screen.hpp"
#include "tavro/ui/plan/workflows_screen.hpp"
#include "tavro/ui/prompt_text.hpp"
#include "tavro/ui/shared/flow_of_controls.hpp"
#include "tavro/ui/shared/focus_order.hpp"
#include "tavro/ui/shared/keyed_menu.hpp"
#include "tavro/ui/shared/modal_sheet.hpp"
#include "tavro/ui/shared/shown_name.hpp"
#include "tavro/ui/tavro_theme.hpp"
#include "tavro/ui/write/dictation_actions.hpp"

#include <tavro/data/type_profile.hpp>
#include <tavro_platform/ui/keyboard_place.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <glibmm/main.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/togglebutton.h>
#include <gtkmm/window.h>

#include <cmath>
#include <functional>

namespace tavro::ui::plan {

using platform::Task;
using platform::ui::keyed;

namespace {

constexpr int kPlanLineWidthChars = 80;

// Makes a new image each time, since a GTK widget can sit in only one parent. It is managed, so
// the button or box that takes it also deletes it.
Gtk::Image* iconNamed(const char* name, Gtk::IconSize size = Gtk::ICON_SIZE_BUTTON) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(name, size);
  return image;
}

// One line, which may name a note, a character or a place.
Gtk::Label* planLabel(const std::string& text, const char* styleClass = nullptr) {
  auto* label = nameLabel(text, kPlanLineWidthChars);
  if (styleClass) label->get_style_context()->add_class(styleClass);
  return label;
}

// A small filled circle; a white check mark over it when chosen.
Gtk::DrawingArea* swatch(std::optional<format::Argb> argb, int size, bool checked = false) {
  // The draw handler below belongs to the dot's own signal, so the pointer it captures lasts as
  // long as the handler can run.
  auto* dot = Gtk::make_managed<Gtk::DrawingArea>();
  dot->set_size_request(size, size);
  dot->set_valign(Gtk::ALIGN_CENTER);
  dot->signal_draw().connect([dot, argb, size, checked](const Cairo::RefPtr<Cairo::Context>& cr) {
    if (argb) {
      // Takes eight bits for each channel: 0xff336699 gives 0x33, 0x66 and 0x99, so 51, 102 and
      // 153, or 0.2, 0.4 and 0.6. The top byte is not read, so the dot is opaque whatever its
      // alpha.
      cr->set_source_rgb(((*argb >> 16) & 0xff) / 255.0, ((*argb >> 8) & 0xff) / 255.0, (*argb & 0xff) / 255.0);
    } else {
      // An entry without a colour gets the theme's rule colour, looked up at each draw so that it
      // follows a change of theme.
      const Rgb rule = colors(*dot).rule;
      cr->set_source_rgb(rule.red / 255.0, rule.green / 255.0, rule.blue / 255.0);
    }
    // The radius stops one pixel short of the edge so that the smoothed rim is not cut off: a size
    // of 14 gives centre 7 and radius 6.
    cr->arc(size / 2.0, size / 2.0, size / 2.0 - 1, 0, 2 * M_PI);
    cr->fill();
    if (checked) {
      cr->set_source_rgb(1, 1, 1);
      cr->set_line_width(2.5);
      // The mark's points are fractions of the size, so it scales with the dot. At 36 it runs from
      // about (10, 19) down to (16, 24) and up to (27, 12).
      cr->move_to(size * 0.28, size * 0.52);
      cr->line_to(size * 0.44, size * 0.68);
      cr->line_to(size * 0.74, size * 0.34);
      cr->stroke();
    }
    return true;
  });
  return dot;
}

// A row that holds controls gives the keyboard to them as Tab or an arrow
// comes to it, and is no stop of its own; leaving its last control the
// list goes on to the next row. (A row that refused the focus would hold
// the keyboard where it was, since the list gives it to the row itself.)
void passFocusToControls(Gtk::ListBoxRow& row) {
  // Connected with false, so it runs ahead of the row's own focus handler. When the controls have
  // no further stop, the emission must be ended as well as false returned: returning false alone
  // would let the row's handler run next, and that would focus the row itself.
  row.signal_focus().connect(
      [&row](Gtk::DirectionType direction) {
        Gtk::Widget* child = row.get_child();
        // Answers nothing for a row with no child or one that already holds the keyboard; the
        // row's own handler then deals with the move.
        if (!child || row.has_focus()) return false;
        const bool moved = child->child_focus(direction);
        if (!moved) g_signal_stop_emission_by_name(row.gobj(), "focus");
        return moved;
      },
      false);
}

}  // namespace

// The parameter is emptied into links_, so the later initialisers read links_ and not links.
// Members are built in the order the class declares them, so links_ has to stay declared before
// the members that use it here.
PlanScreen::PlanScreen(PlanScreenLinks links)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      links_(std::move(links)),
      actions_(
          links_.map, links_.messenger, [this](const std::string& docId) { openDocument(docId); },
          MindMapPickerSources{[this] { return links_.notes.state().notes; },
                               [this] {
                                 // Offers the documents under the draft only, read from the
                                 // project open at the moment the picker asks. With no project
                                 // open the list is empty.
                                 std::vector<LinkableDocument> documents;
                                 const auto& open = links_.session.current();
                                 if (!open) return documents;
                                 const format::Structure& structure = open->structure;
                                 for (const format::BinderNode* node : structure.documentsUnder(structure.draft().id)) {
                                   documents.push_back({node->id, node->title});
                                 }
                                 return documents;
                               }}),
      panel_(links_.map, actions_, links_.openHistory),
      segments_(Gtk::ORIENTATION_HORIZONTAL),
      main_(Gtk::ORIENTATION_VERTICAL) {
  keyed(this, "plan.screen");
  pack_start(*buildTopBar(), Gtk::PACK_SHRINK);
  // The steps slot is packed once and stays; showArea() packs its area after it, so the cards keep
  // their place above whichever area shows.
  main_.pack_start(stepsSlot_, Gtk::PACK_SHRINK);
  platform::ui::setKeyboardPlace(main_);
  layer_.add(main_);
  keyed(&newNote_, "plan.newNote");
  newNote_.set_label("Note");
  newNote_.set_image(*iconNamed("list-add-symbolic"));
  newNote_.set_always_show_image(true);
  newNote_.get_style_context()->add_class("fab");
  newNote_.set_halign(Gtk::ALIGN_END);
  newNote_.set_valign(Gtk::ALIGN_END);
  newNote_.set_margin_end(16);
  newNote_.set_margin_bottom(16);
  newNote_.signal_clicked().connect([this] { platform::detach(newNote()); });
  // Keeps show_all() below from showing the button; redraw() alone decides when it is visible.
  newNote_.set_no_show_all(true);
  layer_.add_overlay(newNote_);
  // Tab reaches the page, Steps at its top included, before Note, drawn
  // over its foot.
  setFocusOrder(layer_, {&main_, &newNote_});
  pack_start(layer_, Gtk::PACK_EXPAND_WIDGET);
  // Taking the panel out of main_ drops the container's reference. This one is given back in the
  // destructor.
  panel_.reference();  // kept while another area shows
  // Both links are dereferenced here, so both have to be present. The callbacks capture this and
  // read the settings when asked, so switching AI off takes effect without building the panel
  // again.
  if (links_.later.ai && links_.database) {
    panel_.showGhostIdeas(GhostLinks{*links_.later.ai, *links_.database, links_.session, links_.map, links_.messenger});
    actions_.offerFleshOut([this] { return aiOn(); },
                           [this](const std::string& id) { fleshOutBranch(*links_.later.ai, links_.map, id); });
  }
  // Comes before the first redraw(), which then sets the visibility of the widgets marked
  // no-show-all.
  show_all();

  // The listeners are in place before the loads below begin, so no state that a load sends out is
  // missed.
  noteStates_ = links_.notes.stream().listen([this](const bloc::PlanNotesState&) { redraw(); });
  mapStates_ = links_.map.stream().listen([this](const bloc::MindMapState&) { redraw(); });
  settingStates_ = links_.settings.stream().listen([this](const services::AppSettings&) { redraw(); });
  projectChanges_ = links_.session.changes().listen([this](const std::optional<data::OpenProject>&) { redraw(); });
  stepStates_ = links_.steps.stream().listen([this](const bloc::StepsState&) { redraw(); });
  if (links_.workflows) {
    workflowStates_ = links_.workflows->stream().listen([this](const bloc::WorkflowState&) { redraw(); });
  }
  platform::detach(links_.notes.load());
  platform::detach(links_.map.load());
  platform::detach(loadVoices());
  // Draws from what the blocs hold already, so the page has an area even before a stream sends
  // anything.
  redraw();
}

// The codex rows name the voices once they are known.
Task<void> PlanScreen::loadVoices() {
  // With no voices there is nothing to wait for, and codexRow() passes on no voice name.
  if (!links_.later.voices) co_return;
  std::shared_ptr<bool> alive = alive_;
  Task<void> loading = links_.later.voices->load();
  co_await loading;
  // Only the notes list shows voice names, so other areas are left alone. Asking for the area
  // already shown does work here, because showArea() rebuilds the notes list even then.
  if (*alive && area_ == Area::notes) showArea(Area::notes);
}

bool PlanScreen::aiOn() const { return links_.later.ai && links_.settings.state().aiMode != services::AiMode::off; }

// Besides the setting, this checks the three pointers that noteMenu() dereferences to dictate, so
// it has to hold before that code runs.
bool PlanScreen::dictates() const {
  return links_.later.dictation && links_.later.voiceTarget && links_.binder && links_.settings.state().voiceOn;
}

// Makes a new panel for each caller, since the empty plan and the notes list are thrown away and
// rebuilt, and their children go with them.
Gtk::Widget* PlanScreen::narratedBy() {
  auto* row = Gtk::make_managed<inspector::NarratedBy>(inspector::NarratedByLinks{
      links_.session, links_.notes, links_.later.voices, links_.later.prerenderer, links_.openNarratorVoice});
  row->set_margin_start(8);
  row->set_margin_end(8);
  return row;
}

// Clears the flag first, so that waiting work stops at its own test. That work holds a share of
// the flag, so reading it is still valid after the page has gone.
PlanScreen::~PlanScreen() {
  *alive_ = false;
  // The wish for full width is kept by HomeShell and not by this object, so it would outlast the
  // page if it were not withdrawn here.
  if (HomeShell::planWantsFullWidth()) HomeShell::setPlanWantsFullWidth(false);
  // The panel is a member and not a managed widget, so it is taken out of its container before the
  // reference from the constructor is released.
  if (areaWidget_ == &panel_) main_.remove(panel_);
  panel_.unreference();
}

// get_toplevel() returns the topmost widget even when that is no window, so the cast gives null
// for a page not in one. Callers then return without asking anything.
Gtk::Window* PlanScreen::window() { return dynamic_cast<Gtk::Window*>(get_toplevel()); }

Gtk::Widget* PlanScreen::buildTopBar() {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  column->get_style_context()->add_class("app-bar");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* project = Gtk::make_managed<write::ProjectTitleButton>(false, links_.title);
  project->set_halign(Gtk::ALIGN_START);
  titles->pack_start(*project, Gtk::PACK_SHRINK);
  keyed(&heading_, "plan.heading");
  heading_.set_text("Plan");
  heading_.set_xalign(0);
  heading_.get_style_context()->add_class("app-bar-title");
  titles->pack_start(heading_, Gtk::PACK_SHRINK);
  row->pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
  keyed(&toggleView_, "plan.toggleView");
  toggleView_.get_style_context()->add_class("flat");
  toggleView_.set_no_show_all(true);
  toggleView_.signal_clicked().connect([this] {
    // Works from the view on screen and not from the stored setting, since the window's width has
    // a say in it too. The click therefore always asks for the view not now shown, and the
    // settings stream brings the redraw.
    const auto other = bubblesInUse() ? services::MindMapView::list : services::MindMapView::bubbles;
    platform::detach(links_.settings.setMindMapView(other));
  });
  row->pack_end(toggleView_, Gtk::PACK_SHRINK);
  column->pack_start(*row, Gtk::PACK_SHRINK);

  keyed(&segments_, "plan.segments");
  segments_.get_style_context()->add_class("segmented");
  segments_.get_style_context()->add_class("linked");
  segments_.set_halign(Gtk::ALIGN_START);
  keyed(&notesSegment_, "plan.segment.notes");
  notesSegment_.set_label("Notes");
  keyed(&mapSegment_, "plan.segment.map");
  mapSegment_.set_label("Mind map");
  // toggled fires for a button going off as well as on, and for changes made in code. A click on
  // Mind map passes both tests and selects segment 1; the redraw() that follows turns Notes off
  // with settingSegments_ set, so that change selects nothing.
  notesSegment_.signal_toggled().connect([this] {
    if (!settingSegments_ && notesSegment_.get_active()) selectSegment(0);
  });
  mapSegment_.signal_toggled().connect([this] {
    if (!settingSegments_ && mapSegment_.get_active()) selectSegment(1);
  });
  segments_.pack_start(notesSegment_, Gtk::PACK_SHRINK);
  segments_.pack_start(mapSegment_, Gtk::PACK_SHRINK);
  // The two buttons are shown one by one because show_all() does not enter a container marked
  // no-show-all, as segments_ is below.
  notesSegment_.show();
  mapSegment_.show();
  segments_.set_no_show_all(true);
  column->pack_start(segments_, Gtk::PACK_SHRINK);
  return column;
}

void PlanScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  Gtk::Widget* top = get_toplevel();
  // Measures the window and not the page, so a change in the page's share of the window does not
  // by itself switch between list and bubbles. Outside a window the page's own width has to do.
  const int width = top && top->get_is_toplevel() ? top->get_allocated_width() : allocation.get_width();
  // Ends the circle in which a redraw causes a new allocation and that allocation another redraw:
  // only a changed width goes on.
  if (width == windowWidth_) return;
  // Stored before the idle callback runs, because bubblesInUse() reads it during that redraw.
  windowWidth_ = width;
  // Laying out again from inside the allocation is not allowed.
  Glib::signal_idle().connect_once([this, alive = alive_] {
    if (*alive) redraw();
  });
}

bool PlanScreen::bubblesInUse() const { return showsBubbles(links_.settings.state().mindMapView, windowWidth_); }

// Segment 0 is the notes and 1 the mind map. The choice is kept even while the plan is empty, when
// redraw() passes over it.
void PlanScreen::selectSegment(int segment) {
  segment_ = segment;
  redraw();
}

// Works everything out from the present states, so a listener need not say what changed. It may
// run often, and each run with the notes showing builds their list anew.
void PlanScreen::redraw() {
  const auto& notes = links_.notes.state();
  const auto& map = links_.map.state();
  const bool empty = planIsEmpty(notes, map);
  const bool bubbles = bubblesInUse();
  // Marks the changes below as made by code, so the toggled handlers do not call selectSegment()
  // and come back into this method.
  settingSegments_ = true;
  notesSegment_.set_active(segment_ == 0);
  mapSegment_.set_active(segment_ == 1);
  settingSegments_ = false;
  segments_.set_visible(!empty);
  // There is a view to switch only when the map segment is chosen and a map exists.
  const bool toggle = segment_ == 1 && map.root.has_value();
  toggleView_.set_visible(toggle);
  if (toggle) {
    // The icon and its text name the view a click leads to, not the present one: bubbles on screen
    // offer the list.
    toggleView_.set_image(*iconNamed(bubbles ? "view-list-symbolic" : "view-grid-symbolic"));
    toggleView_.set_tooltip_text(bubbles ? "Show as list" : "Show as bubbles");
    platform::ui::setAccessibleName(toggleView_, bubbles ? "Show as list" : "Show as bubbles");
  }
  // An empty plan has its own card for a first note, so the floating button appears only over the
  // notes list.
  newNote_.set_visible(segment_ == 0 && !empty);
  showStepsCard(empty);

  // The order of these cases matters. An empty plan wins over the chosen segment, and a map error
  // goes to the panel even without a root, so a failed load does not look like a map not yet
  // started.
  if (empty) {
    showArea(Area::empty);
  } else if (segment_ == 0) {
    showArea(Area::notes);
  } else if (map.root || map.error) {
    showArea(Area::map);
    // Called on each redraw, because showArea() returns at once when the panel is already up and
    // would not pass on the new state.
    panel_.showMap(map, bubbles);
  } else {
    showArea(Area::startMap);
  }
  // Only bubbles with a map to draw take the full width; the list, the start button and the notes
  // do not.
  const bool fullWidth = segment_ == 1 && bubbles && map.root.has_value();
  if (fullWidth != HomeShell::planWantsFullWidth()) {
    // After this frame, so the shell does not lay out while it draws.
    Glib::signal_idle().connect_once([fullWidth, alive = alive_] {
      if (*alive) HomeShell::setPlanWantsFullWidth(fullWidth);
    });
  }
}

void PlanScreen::showStepsCard(bool empty) {
  // The cards are built again each time. get_children() returns a list of its own, so removing
  // from the slot while looping over it is sound.
  for (Gtk::Widget* child : stepsSlot_.get_children()) stepsSlot_.remove(*child);
  // Needs the full AI mode. Given that, an empty plan shows the cards under either segment, while
  // a plan with content shows them over the notes and not over the map.
  const bool shows = links_.settings.state().aiMode == services::AiMode::full && (empty || segment_ == 0);
  if (!shows) return;
  const auto& state = links_.steps.state();
  // The steps are asked for only when a card is due. The card below is drawn from the state as it
  // stands, and the listener on the steps draws it again when a newer one arrives.
  if (!state.loaded) platform::detach(links_.steps.load());
  const StepsSummary summary = stepsSummary(state);
  auto* card = library::actionRow("plan.steps", "checkbox-checked-symbolic", summary.title, summary.subtitle,
                                  [this] { links_.openSteps(); });
  card->set_margin_start(16);
  card->set_margin_end(16);
  card->set_margin_top(8);
  stepsSlot_.pack_start(*card, Gtk::PACK_SHRINK);
  if (links_.workflows) {
    auto* workflows = workflowsSummaryCard(links_.workflows->state(), [this] {
      // Calling an empty std::function throws, so the link is tested at the click.
      if (links_.openWorkflows) links_.openWorkflows();
    });
    workflows->set_margin_start(16);
    workflows->set_margin_end(16);
    workflows->set_margin_top(8);
    stepsSlot_.pack_start(*workflows, Gtk::PACK_SHRINK);
  }
  stepsSlot_.show_all();
}

// Swaps the widget under the steps slot. A managed area is destroyed on leaving main_, so the
// areas are built afresh when they return; the panel is the one that is kept, and its view with
// it.
void PlanScreen::showArea(Area area) {
  // The notes list follows every change; the other areas stay.
  if (area == area_ && area != Area::notes) return;
  if (areaWidget_) main_.remove(*areaWidget_);
  area_ = area;
  switch (area) {
    case Area::empty: areaWidget_ = buildEmptyPlan(); break;
    case Area::notes: areaWidget_ = buildNotesList(); break;
    case Area::map: areaWidget_ = &panel_; break;
    // Reached when the plan has something in it but no map, with the map segment chosen.
    case Area::startMap: {
      auto* start = keyed(Gtk::make_managed<Gtk::Button>("Map your story: start with one sentence"), "plan.startMap");
      start->get_style_context()->add_class("filled");
      start->set_halign(Gtk::ALIGN_CENTER);
      start->set_valign(Gtk::ALIGN_CENTER);
      start->signal_clicked().connect([this] { platform::detach(startMap()); });
      areaWidget_ = start;
      break;
    }
    // Returns before the packing below, which would dereference a null widget.
    case Area::none: areaWidget_ = nullptr; return;
  }
  main_.pack_start(*areaWidget_, Gtk::PACK_EXPAND_WIDGET);
  // New widgets start hidden, and the constructor's show_all() has long run by the time most areas
  // are built.
  areaWidget_->show_all();
}

Gtk::Widget* PlanScreen::buildEmptyPlan() {
  const auto& open = links_.session.current();
  // Without an open project the profile of a novel decides which cards appear.
  const auto& profile = data::TypeProfile::of(open ? open->meta.type : format::ProjectType::novel);
  auto* column = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12), "plan.empty");
  column->set_margin_start(16);
  column->set_margin_end(16);
  column->set_margin_top(16);
  // Captures the column's pointer by value and takes the action by value, so the click handler
  // owns what it needs after this method returns.
  auto card = [column](const std::string& key, const char* icon, const std::string& title, const std::string& text,
                       std::function<void()> tap) {
    auto* button = keyed(Gtk::make_managed<Gtk::Button>(), key);
    button->get_style_context()->add_class("card");
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    row->pack_start(*iconNamed(icon, Gtk::ICON_SIZE_DND), Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->pack_start(*planLabel(title, "card-title"), Gtk::PACK_SHRINK);
    texts->pack_start(*planLabel(text, "muted"), Gtk::PACK_SHRINK);
    row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    button->add(*row);
    button->signal_clicked().connect(std::move(tap));
    column->pack_start(*button, Gtk::PACK_SHRINK);
  };
  card("plan.empty.notes", "text-x-generic-symbolic", "Jot notes", "One page or many.",
       [this] { platform::detach(newNote()); });
  card("plan.empty.map", "view-grid-symbolic", "Map your story", "Start with one sentence.",
       [this] { platform::detach(startMap()); });
  if (!profile.codexSections.empty()) {
    // Only the first section of the profile gets a card. It is copied because the click comes long
    // after this method has returned. A kind of "character" gives the key "plan.empty.character".
    const data::CodexSection first = profile.codexSections.front();
    card("plan.empty." + first.kind, "avatar-default-symbolic", "Add a " + singularOf(first.heading),
         "Names, looks, voices: the cast you return to.",
         [this, first] { platform::detach(addCodexEntry(first.kind, first.heading)); });
  }
  column->pack_start(*planLabel("Or skip planning; it's optional.", "muted"), Gtk::PACK_SHRINK);
  column->pack_start(*narratedBy(), Gtk::PACK_SHRINK);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*column);
  return scroller;
}

Gtk::Widget* PlanScreen::buildNotesList() {
  const auto& state = links_.notes.state();
  // An error takes the place of the whole list, so no row is drawn from a state that failed to
  // load.
  if (state.error) {
    auto* message = planLabel(*state.error);
    message->set_halign(Gtk::ALIGN_CENTER);
    message->set_valign(Gtk::ALIGN_CENTER);
    return message;
  }
  const auto& open = links_.session.current();
  const auto& profile = data::TypeProfile::of(open ? open->meta.type : format::ProjectType::novel);
  const std::optional<std::string> narrator = open ? open->meta.narratedBy : std::nullopt;
  auto* list = keyed(Gtk::make_managed<Gtk::ListBox>(), "plan.notes");
  platform::ui::setAccessibleName(*list, "Notes");
  list->get_style_context()->add_class("plan-list");
  list->set_selection_mode(Gtk::SELECTION_NONE);
  list->set_activate_on_single_click(true);
  list->signal_row_activated().connect([this](Gtk::ListBoxRow* row) {
    // Turns a row's key back into a document id: "note.ab12" loses its first five characters and
    // becomes "note:ab12", and "codex.ab12" loses six. The prefixes have to match the kinds that
    // noteRow() and codexRow() give to planListRow().
    const std::string key = platform::ui::keyOf(*row);
    if (key.starts_with("note.")) openDocument("note:" + key.substr(5));
    if (key.starts_with("codex.")) openDocument("codex:" + key.substr(6));
  });
  // The narrator's panel is a row of the list, so Tab and the arrows reach
  // it; its buttons take the keyboard, not the row around them.
  auto narratorRow = [list, this] {
    // The row cannot be activated, so a click on the panel's surroundings does not reach the
    // handler above as a request to open something.
    auto* row = Gtk::make_managed<Gtk::ListBoxRow>();
    row->set_activatable(false);
    passFocusToControls(*row);
    row->add(*narratedBy());
    list->append(*row);
  };
  auto header = [list, this](const std::string& label, std::optional<std::pair<std::string, std::string>> add) {
    // A heading is no stop of Tab or the arrows: one with an add button
    // hands the keyboard to it; one without is passed by, as the list
    // passes by a row that cannot be used.
    auto* row = Gtk::make_managed<Gtk::ListBoxRow>();
    row->set_activatable(false);
    if (add) {
      passFocusToControls(*row);
    } else {
      row->set_sensitive(false);
    }
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    std::string upper = label;
    // The cast is needed because toupper() is undefined for negative values, which a plain char
    // can hold for bytes above 127.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    box->pack_start(*planLabel(upper, "plan-header"), Gtk::PACK_EXPAND_WIDGET);
    if (add) {
      auto* button = keyed(Gtk::make_managed<Gtk::Button>(), "plan.add." + add->first);
      button->set_image(*iconNamed("list-add-symbolic"));
      // Each heading's button says what it adds ("Add a character").
      const std::string adds = "Add a " + singularOf(add->second);
      button->set_tooltip_text(adds);
      platform::ui::setAccessibleName(*button, adds);
      button->get_style_context()->add_class("flat");
      // Kind and heading are copied into the handler, as the pair it reads them from ends with
      // this call.
      button->signal_clicked().connect(
          [this, kind = add->first, heading = add->second] { platform::detach(addCodexEntry(kind, heading)); });
      box->pack_start(*button, Gtk::PACK_SHRINK);
    }
    box->set_margin_start(16);
    box->set_margin_top(12);
    row->add(*box);
    list->append(*row);
  };
  if (state.skipped) {
    auto* row = keyed(Gtk::make_managed<Gtk::ListBoxRow>(), "plan.codex.skipped");
    row->set_activatable(false);
    auto* message = planLabel(*state.skipped, "muted");
    // This message is a sentence to be read in full, so it wraps, unlike the one-line labels
    // elsewhere in the list.
    message->set_ellipsize(Pango::ELLIPSIZE_NONE);
    message->set_line_wrap(true);
    message->set_margin_start(16);
    message->set_margin_end(16);
    message->set_margin_top(8);
    row->add(*message);
    list->append(*row);
  }
  header("Notes", std::nullopt);
  if (state.notes.empty()) {
    auto* row = Gtk::make_managed<Gtk::ListBoxRow>();
    row->set_activatable(false);
    row->set_sensitive(false);  // a line to read, not a stop
    auto* none = planLabel("No notes yet.", "muted");
    none->set_margin_start(16);
    row->add(*none);
    list->append(*row);
  }
  for (std::size_t i = 0; i < state.notes.size(); ++i) list->append(*noteRow(state.notes[i], i, state.notes.size()));
  // Finds out whether a section for characters exists. If so, the narrator's panel goes under that
  // heading in the loop below; if not, it gets a heading of its own, so the panel is there for any
  // type of project.
  bool characters = false;
  for (const auto& section : profile.codexSections) characters |= section.kind == "character";
  if (!characters) {
    header("Narrator", std::nullopt);
    narratorRow();
  }
  for (const auto& section : profile.codexSections) {
    header(section.heading, std::pair{section.kind, section.heading});
    if (section.kind == "character") narratorRow();
    for (const auto& entry : state.codexOf(section.kind)) list->append(*codexRow(entry, narrator));
  }
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*list);
  return scroller;
}

namespace {

// A row of a Plan list: its lead (an icon or a swatch), its title and the
// line under it when there is one, and its menu, which the row's button and
// the context-menu key open.
Gtk::ListBoxRow* planListRow(const std::string& kind, const std::string& id, const std::string& title,
                             Gtk::Widget& lead, const std::string& subtitle,
                             std::function<Task<void>(Gtk::Widget*)> openMenu) {
  // The row and its button get different keys from the same id: "note" and "ab12" make "note.ab12"
  // and "note.menu.ab12". The row's key is what activation reads to open the document.
  auto* row = keyed(Gtk::make_managed<Gtk::ListBoxRow>(), kind + "." + id);
  platform::ui::setAccessibleName(*row, title);
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  box->set_margin_start(16);
  box->pack_start(lead, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  texts->pack_start(*planLabel(title, "plan-row-title"), Gtk::PACK_SHRINK);
  // An empty subtitle adds no label, so the row does not keep a blank second line.
  if (!subtitle.empty()) texts->pack_start(*planLabel(subtitle, "muted"), Gtk::PACK_SHRINK);
  box->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  auto* menu = keyed(Gtk::make_managed<Gtk::Button>(), kind + ".menu." + id);
  platform::ui::setAccessibleName(*menu, "More for " + title);
  menu->set_image(*iconNamed("view-more-symbolic"));
  menu->get_style_context()->add_class("flat");
  menu->signal_clicked().connect([openMenu, menu] { platform::detach(openMenu(menu)); });
  box->pack_start(*menu, Gtk::PACK_SHRINK);
  row->add(*box);
  // Returning false passes other keys on, so arrows and Enter still reach the list. The menu opens
  // at the row here and at the button on a click.
  row->signal_key_press_event().connect([openMenu, row](GdkEventKey* event) {
    if (!opensContextMenu(event)) return false;
    platform::detach(openMenu(row));
    return true;
  });
  return row;
}

}  // namespace

Gtk::ListBoxRow* PlanScreen::noteRow(const format::PlanNoteRef& note, std::size_t, std::size_t) {
  Gtk::Widget& icon = *iconNamed(note.styleReference ? "format-text-bold-symbolic" : "text-x-generic-symbolic");
  // The id is copied into the callback because the notes may be replaced while the row is on
  // screen.
  return planListRow("note", note.id, note.title, icon, note.styleReference ? "Style reference" : "",
                     [this, id = note.id](Gtk::Widget* anchor) { return noteMenu(id, anchor); });
}

Gtk::ListBoxRow* PlanScreen::codexRow(const format::CodexEntry& entry, const std::optional<std::string>& narrator) {
  Gtk::Widget& colour = *swatch(entry.color, 14);
  // The name may be missing, either because there are no voices or because they are not loaded
  // yet; loadVoices() builds the list again once they are.
  const std::optional<std::string> voiceName =
      links_.later.voices ? links_.later.voices->nameOf(entry.voice) : std::nullopt;
  return planListRow("codex", entry.id, entry.name, colour, codexSubtitle(entry, narrator, voiceName),
                     [this, id = entry.id](Gtk::Widget* anchor) { return codexMenu(id, anchor); });
}

// Ids of plan documents carry a prefix, as in "note:ab12" or "codex:ab12", while the mind map's
// picker offers plain binder ids. The editor is told what to open before the writing page is
// brought up.
void PlanScreen::openDocument(const std::string& docId) {
  links_.editor.add(bloc::EditorOpenRequested(docId));
  links_.openWrite();
}

Task<void> PlanScreen::newNote() {
  Gtk::Window* parent = window();
  if (!parent) co_return;
  std::shared_ptr<bool> alive = alive_;
  Task<std::optional<std::string>> asking = promptText(*parent, "New note", "Note title", "Create");
  std::optional<std::string> title = co_await asking;
  // No title means the prompt was dismissed, and nothing is created.
  if (!title || !*alive) co_return;
  Task<std::string> creating = links_.notes.createNote(*title);
  const std::string id = co_await creating;
  // The note exists by now whether or not the page does; a page that has gone merely skips opening
  // it.
  if (!*alive) co_return;
  // Set without a redraw, as the writing page comes next. The notes are then the chosen segment
  // when the plan is drawn again.
  segment_ = 0;
  openDocument("note:" + id);
}

Task<void> PlanScreen::startMap() {
  Gtk::Window* parent = window();
  if (!parent) co_return;
  std::shared_ptr<bool> alive = alive_;
  Task<std::optional<std::string>> asking =
      promptText(*parent, "Map your story", "Start with one sentence", "Start",
                 PromptOptions{.hint = "A ferry, a forged letter, a sister who lies"});
  std::optional<std::string> sentence = co_await asking;
  if (!sentence || !*alive) co_return;
  Task<void> starting = links_.map.start(*sentence);
  co_await starting;
  if (!*alive) co_return;
  // Redraws at once, so area_ already tells below whether the map is on screen and can take the
  // keyboard.
  selectSegment(1);
  // The button that asked went with the prompt: the map takes the keyboard.
  if (area_ == Area::map) panel_.child_focus(Gtk::DIR_TAB_FORWARD);
}

// Takes its strings by value, since kind is used after the prompt closes and the button that
// supplied it may have been rebuilt away by then.
Task<void> PlanScreen::addCodexEntry(std::string kind, std::string label) {
  Gtk::Window* parent = window();
  if (!parent) co_return;
  std::shared_ptr<bool> alive = alive_;
  Task<std::optional<std::string>> asking = promptText(*parent, "New " + singularOf(label), "Name", "Add");
  std::optional<std::string> name = co_await asking;
  if (!name || !*alive) co_return;
  Task<std::string> creating = links_.notes.createCodexEntry(kind, *name);
  const std::string id = co_await creating;
  if (*alive) openDocument("codex:" + id);
}

// The id is held by value for use after the waits. The anchor is used just to open the menu,
// because a redraw meanwhile can destroy the row it belongs to.
Task<void> PlanScreen::noteMenu(std::string id, Gtk::Widget* anchor) {
  const auto& notes = links_.notes.state().notes;
  std::size_t index = 0;
  while (index < notes.size() && notes[index].id != id) ++index;
  // The note may have gone since its row was drawn, and then no menu opens.
  if (index == notes.size()) co_return;
  // Copied, because the bloc's list can change while the menu or the prompt is open.
  const format::PlanNoteRef note = notes[index];
  const std::vector<PlanMenuItem> items = noteMenuItems(note, index, notes.size(), dictates());
  std::vector<MenuEntry> entries;
  for (const auto& item : items) entries.push_back(MenuEntry{item.key, item.label, ""});
  std::shared_ptr<bool> alive = alive_;
  Task<std::optional<std::string>> menu = showKeyedMenu(*anchor, entries, MenuPlacement::atWidget());
  std::optional<std::string> chosen = co_await menu;
  if (!chosen || !*alive) co_return;
  std::string value;
  // The menu answers with an entry's key, and the items map it to the action. A key that matches
  // none leaves value empty, and none of the branches below runs.
  for (const auto& item : items) {
    if (item.key == *chosen) value = item.value;
  }
  if (value == "rename") {
    Gtk::Window* parent = window();
    if (!parent) co_return;
    Task<std::optional<std::string>> asking =
        promptText(*parent, "Rename note", "Title", "Rename", PromptOptions{.initial = note.title});
    std::optional<std::string> title = co_await asking;
    if (!title || !*alive) co_return;
    Task<void> renaming = links_.notes.renameNote(id, *title);
    co_await renaming;
  } else if (value == "up" || value == "down") {
    // Moves by one place: up is -1, towards the start of the list, and down is 1.
    Task<void> moving = links_.notes.moveNote(id, value == "up" ? -1 : 1);
    co_await moving;
  } else if (value == "style") {
    // Reverses the mark as it stood when the menu opened, which is what the chosen label was built
    // from.
    Task<void> marking = links_.notes.setStyleReference(id, !note.styleReference);
    co_await marking;
  } else if (value == "dictate" && dictates()) {
    // dictates() was asked again just before, since the setting can change while the menu is open.
    // The callback keeps its own copy of openWrite and so does not depend on this page.
    write::dictateInto(
        *this,
        write::DictationActionLinks{links_.editor, *links_.binder, *links_.later.dictation, *links_.later.voiceTarget,
                                    [open = links_.openWrite](const std::string&) { open(); }},
        "note:" + id);
  } else if (value == "delete") {
    Task<void> deleting = links_.notes.deleteNote(id);
    co_await deleting;
    if (*alive) {
      // Shown only after the deletion has finished. There is no question beforehand, so the
      // message tells where a copy can be found.
      links_.messenger.show(platform::ui::SnackBar("Note deleted. A snapshot keeps a copy (Manage ▸ Snapshots).",
                                                   std::chrono::seconds(4)));
    }
  }
}

Task<void> PlanScreen::codexMenu(std::string id, Gtk::Widget* anchor) {
  std::optional<format::CodexEntry> entry;
  for (const auto& candidate : links_.notes.state().codex) {
    // Copies the entry out of the bloc's state, as its name is needed after the menu has closed.
    if (candidate.id == id) entry = candidate;
  }
  if (!entry) co_return;
  std::vector<PlanMenuItem> items = codexMenuItems(*entry);
  // Without the link the item is dropped, so the "voice" branch below cannot call an empty
  // function.
  if (!links_.openCharacterVoice) {
    std::erase_if(items, [](const PlanMenuItem& item) { return item.value == "voice"; });
  }
  std::vector<MenuEntry> entries;
  for (const auto& item : items) entries.push_back(MenuEntry{item.key, item.label, ""});
  std::shared_ptr<bool> alive = alive_;
  Task<std::optional<std::string>> menu = showKeyedMenu(*anchor, entries, MenuPlacement::atWidget());
  std::optional<std::string> chosen = co_await menu;
  if (!chosen || !*alive) co_return;
  std::string value;
  for (const auto& item : items) {
    if (item.key == *chosen) value = item.value;
  }
  if (value == "rename") {
    Gtk::Window* parent = window();
    if (!parent) co_return;
    Task<std::optional<std::string>> asking =
        promptText(*parent, "Rename", "Name", "Rename", PromptOptions{.initial = entry->name});
    std::optional<std::string> name = co_await asking;
    if (!name || !*alive) co_return;
    Task<void> renaming = links_.notes.renameCodexEntry(id, *name);
    co_await renaming;
  } else if (value == "voice") {
    Task<void> opening = links_.openCharacterVoice(id);
    co_await opening;
  } else if (value == "colour") {
    // Awaited with this coroutine's own id, and it looks the entry up again, so a colour or name
    // changed since the menu opened is the one shown.
    Task<void> picking = pickCharacterColour(id);
    co_await picking;
  } else if (value == "delete") {
    Task<void> deleting = links_.notes.deleteCodexEntry(id);
    co_await deleting;
  }
}

Task<void> PlanScreen::pickCharacterColour(std::string id) {
  std::optional<format::CodexEntry> entry;
  for (const auto& candidate : links_.notes.state().codex) {
    if (candidate.id == id) entry = candidate;
  }
  Gtk::Window* parent = window();
  if (!entry || !parent) co_return;
  // The sheet answers with a colour, or with none for "every character".
  using Choice = std::optional<format::Argb>;
  // The name and colour are copied for the builder, so the sheet shows them as they were when it
  // was asked for, whatever the bloc does meanwhile.
  const std::string name = entry->name;
  const std::optional<format::Argb> present = entry->color;
  const std::function<Gtk::Widget*(SheetCloser<Choice>)> build = [name, present](SheetCloser<Choice> closer) {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    column->set_margin_start(16);
    column->set_margin_end(16);
    column->pack_start(*planLabel(name + "’s colour", "card-title"), Gtk::PACK_SHRINK);
    column->pack_start(*planLabel("Their dialogue is tinted with it.", "muted"), Gtk::PACK_SHRINK);
    auto* grid = Gtk::make_managed<Gtk::FlowBox>();
    grid->set_selection_mode(Gtk::SELECTION_NONE);
    grid->set_max_children_per_line(6);
    // Toggle buttons, so that a screen reader says each colour's name and
    // which one is chosen, as the check mark shows it.
    for (const format::Argb colour : format::characterPalette) {
      auto* button = keyed(Gtk::make_managed<Gtk::ToggleButton>(), swatchKey(colour));
      button->get_style_context()->add_class("flat");
      platform::ui::setAccessibleName(*button, swatchName(colour));
      // Has to come before the clicked handler is connected: in GTK 3 set_active() itself emits
      // clicked when it changes the state, which would close the sheet while it is being built. An
      // entry without a colour equals no palette colour, so nothing is marked.
      button->set_active(present == colour);
      // The keyboard starts on the chosen colour, as a group of choices does.
      if (present == colour) button->signal_map().connect([button] { button->grab_focus(); });
      button->add(*swatch(colour, 36, present == colour));
      button->signal_clicked().connect([closer, colour] { closer.close(Choice(colour)); });
      addToFlow(*grid, *button);
    }
    column->pack_start(*grid, Gtk::PACK_SHRINK);
    auto* spread = keyed(Gtk::make_managed<Gtk::Button>("Give every character its own colour"), "colour.spread");
    spread->set_image(*iconNamed("applications-graphics-symbolic"));
    spread->set_always_show_image(true);
    spread->get_style_context()->add_class("flat");
    // Closes with a Choice that holds no colour, which is an answer and differs from dismissing
    // the sheet.
    spread->signal_clicked().connect([closer] { closer.close(Choice()); });
    column->pack_start(*spread, Gtk::PACK_SHRINK);
    return column;
  };
  std::shared_ptr<bool> alive = alive_;
  // Two optionals are nested here. The outer one is empty when the sheet was dismissed; with an
  // answer, the inner one is empty for "every character" and otherwise holds the colour picked.
  Task<std::optional<Choice>> showing = showModalSheet<Choice>(*parent, SheetOptions{.key = "colour.sheet"}, build);
  std::optional<Choice> chosen = co_await showing;
  if (!chosen || !*alive) co_return;
  // Tests the inner optional, the outer one being known to hold an answer; hence the double
  // dereference below.
  if (*chosen) {
    Task<void> colouring = links_.notes.setCodexColor(id, **chosen);
    co_await colouring;
  } else {
    Task<void> spreading = links_.notes.spreadCharacterColors();
    co_await spreading;
  }
}

}  // namespace tavro::ui::plan
