/*
 * Builds the inspector's form for one item and keeps it in step with the cubit. Each control sends
 * its edits to the cubit; onState writes label, status and switches back from the cubit's state,
 * with syncing_ set so that this does not return as an edit. The text fields are filled once, when
 * the form is built. Where the item has a narrator row, the codex is read after the form is up and
 * the picker runs as a coroutine; both look at the shared alive_ flag after waiting, because the
 * widget can be destroyed in the meantime.
 */
#include "tavro/ui/inspector/inspector_content.hpp"

#include "tavro/ui/safe_text_field.hpp"
#include "tavro/ui/shared/flow_of_controls.hpp"
#include "tavro/ui/shared/shown_name.hpp"

#include <tavro/bloc/write/narrator_row.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/drawingarea.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/scrolledwindow.h>

namespace tavro::ui::inspector {

using platform::ui::keyed;

namespace {

constexpr int kSideMargin = 16;
constexpr int kDotSize = 10;
constexpr int kChipWidthChars = 24;

Gtk::Label* caption(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  label->get_style_context()->add_class("muted");
  return label;
}

// A small round dot in a label's colour.
Gtk::Widget* colourDot(format::Argb argb) {
  auto* dot = Gtk::make_managed<Gtk::DrawingArea>();
  dot->set_size_request(kDotSize, kDotSize);
  dot->set_valign(Gtk::ALIGN_CENTER);
  dot->signal_draw().connect([argb](const Cairo::RefPtr<Cairo::Context>& cr) {
    // The colour is packed as alpha, red, green, blue from the top byte down, and Cairo wants
    // fractions. 0xFF3366CC gives red 51 / 255 = 0.2, green 102 / 255 = 0.4, blue 204 / 255 = 0.8
    // and alpha 1.
    cr->set_source_rgba(((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0, (argb & 0xff) / 255.0,
                        ((argb >> 24) & 0xff) / 255.0);
    cr->arc(kDotSize / 2.0, kDotSize / 2.0, kDotSize / 2.0, 0, 2 * G_PI);
    cr->fill();
    return true;
  });
  return dot;
}

// Without a colour the chip carries just its name, as None and the statuses do.
Gtk::ToggleButton* chip(const std::string& key, const std::string& name, std::optional<format::Argb> colour) {
  auto* button = keyed(Gtk::make_managed<Gtk::ToggleButton>(), key);
  button->get_style_context()->add_class("chip");
  auto* inside = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  if (colour) inside->pack_start(*colourDot(*colour), Gtk::PACK_SHRINK);
  inside->pack_start(*nameLabel(name, kChipWidthChars), Gtk::PACK_SHRINK);
  button->add(*inside);
  return button;
}

Gtk::FlowBox* chipRow() {
  auto* row = Gtk::make_managed<Gtk::FlowBox>();
  row->set_selection_mode(Gtk::SELECTION_NONE);
  row->set_homogeneous(false);
  row->set_column_spacing(6);
  row->set_row_spacing(6);
  row->set_max_children_per_line(30);
  return row;
}

// A switch with its title, and a line under it when given.
Gtk::Widget* switchRow(Gtk::Switch& toggle, const std::string& key, const std::string& title, const std::string& line) {
  keyed(&toggle, key);
  toggle.set_valign(Gtk::ALIGN_CENTER);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* name = Gtk::make_managed<Gtk::Label>(title);
  name->set_xalign(0);
  texts->pack_start(*name, Gtk::PACK_SHRINK);
  if (!line.empty()) texts->pack_start(*caption(line), Gtk::PACK_SHRINK);
  row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  row->pack_end(toggle, Gtk::PACK_SHRINK);
  // The title is a label beside the switch and not part of it, so a screen reader would otherwise
  // meet a switch without a name.
  toggle.get_accessible()->set_name(title);
  return row;
}

}  // namespace

InspectorContent::InspectorContent(InspectorContentLinks links)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), links_(std::move(links)) {
  const bloc::InspectorState& state = links_.cubit.state();
  // The notice is final: the constructor returns before it subscribes, so a later state does not
  // turn it into a form, and narratorRow_ is not set.
  if (state.missing || !state.node) {
    auto* gone = keyed(Gtk::make_managed<Gtk::Label>("This item is gone."), "inspector.missing");
    gone->set_margin_top(24);
    gone->set_margin_bottom(24);
    pack_start(*gone, Gtk::PACK_SHRINK);
    show_all();
    return;
  }
  auto* scroller = keyed(Gtk::make_managed<Gtk::ScrolledWindow>(), "inspector.sheet");
  // No sideways scrolling: the form keeps to the sheet's width and the chip rows wrap.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*buildForm(state));
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  states_ = links_.cubit.stream().listen([this](const bloc::InspectorState& next) { onState(next); });
  // buildForm leaves chips and switches unset, so the first state is applied by hand and does not
  // wait for the stream to bring one.
  onState(state);
  showNarrator();
}

// Coroutines still waiting hold their own share of the flag, so they can read it after the widget
// is gone.
InspectorContent::~InspectorContent() { *alive_ = false; }

Gtk::Widget* InspectorContent::buildForm(const bloc::InspectorState& state) {
  auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  form->set_margin_start(kSideMargin);
  form->set_margin_end(kSideMargin);
  form->set_margin_bottom(kSideMargin);
  auto& cubit = links_.cubit;

  auto* title = safeTextFormField({"Title", ""}, state.title, "inspector.title",
                                  [&cubit](const std::string& text) { cubit.setTitle(text); });
  title->get_style_context()->add_class("inspector-title");
  // Pango attributes can be set on a single-line Entry; for any other kind of input the title
  // keeps the look of its style class.
  if (auto* entry = dynamic_cast<Gtk::Entry*>(&title->input())) {
    Pango::AttrList look;
    Pango::Attribute font = Pango::Attribute::create_attr_font_desc(Pango::FontDescription("Literata Bold 20"));
    look.insert(font);
    entry->set_attributes(look);
  }
  form->pack_start(*title, Gtk::PACK_SHRINK);
  // The sheet's keyboard starts in the title.
  title->input().signal_map().connect([field = &title->input()] { field->grab_focus(); });

  form->pack_start(*safeTextFormField(
                       {"Synopsis", ""}, state.synopsis, "inspector.synopsis",
                       [&cubit](const std::string& text) { cubit.setSynopsis(text); }, 3, 1),
                   Gtk::PACK_SHRINK);
  form->pack_start(*safeTextFormField(
                       {"Notes", ""}, state.notes, "inspector.notes",
                       [&cubit](const std::string& text) { cubit.setNotes(text); }, 6, 2),
                   Gtk::PACK_SHRINK);

  // Without an open project the label row has None alone and the status row stays empty.
  const auto& project = links_.session.current();
  form->pack_start(*caption("Label"), Gtk::PACK_SHRINK);
  auto* labels = chipRow();
  labelChips_.push_back({chip("inspector.label.none", "None", std::nullopt), std::nullopt});
  if (project) {
    for (const auto& label : project->meta.labels) {
      labelChips_.push_back({chip("inspector.label." + label.id, label.name, label.color), label.id});
    }
  }
  for (const Chip& each : labelChips_) {
    addToFlow(*labels, *each.button);
    each.button->signal_clicked().connect([this, value = each.value] {
      // set_active on a toggle button emits clicked as well, so without this test each onState
      // would send the label back as if the user had chosen it.
      if (syncing_) return;
      // A click on the active chip has already switched it off. If the cubit sees no change it may
      // send no new state, so the chips are set again from the present one.
      links_.cubit.setLabel(value);
      onState(links_.cubit.state());  // a chosen chip stays chosen
    });
  }
  form->pack_start(*labels, Gtk::PACK_SHRINK);

  form->pack_start(*caption("Status"), Gtk::PACK_SHRINK);
  auto* statuses = chipRow();
  if (project) {
    for (const auto& status : project->meta.statuses) {
      statusChips_.push_back({chip("inspector.status." + status.id, status.name, std::nullopt), status.id});
    }
  }
  // Statuses have no None chip: one can be replaced by another here but not cleared.
  for (const Chip& each : statusChips_) {
    addToFlow(*statuses, *each.button);
    each.button->signal_clicked().connect([this, value = each.value] {
      if (syncing_) return;
      links_.cubit.setStatus(value);
      onState(links_.cubit.state());
    });
  }
  form->pack_start(*statuses, Gtk::PACK_SHRINK);

  if (project && bloc::hasNarratorRow(*project, state.node->id)) {
    form->pack_start(*buildNarratorRow(), Gtk::PACK_SHRINK);
  }

  include_.property_active().signal_changed().connect([this] {
    // The active property changes for a user's click and for onState alike; syncing_ tells them
    // apart.
    if (!syncing_) links_.cubit.setIncludeInExport(include_.get_active());
  });
  form->pack_start(*switchRow(include_, "inspector.include", "Include in export", ""), Gtk::PACK_SHRINK);
  // Without AI this switch is neither connected nor packed, though onState goes on setting its
  // value.
  if (links_.aiAvailable) {
    keepOutOfAi_.property_active().signal_changed().connect([this] {
      if (!syncing_) links_.cubit.setKeepOutOfAi(keepOutOfAi_.get_active());
    });
    form->pack_start(
        *switchRow(keepOutOfAi_, "inspector.keepOutOfAi", "Keep out of AI", "AI requests never read this document."),
        Gtk::PACK_SHRINK);
  }
  return form;
}

// Setting narratorRow_ also records that the row exists: onState and showNarrator do nothing for
// the narrator while it is null. The value label stays empty until onState fills it.
Gtk::Widget* InspectorContent::buildNarratorRow() {
  narratorRow_ = keyed(Gtk::make_managed<Gtk::Button>(), "inspector.narratedBy");
  narratorRow_->get_style_context()->add_class("flat");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* title = Gtk::make_managed<Gtk::Label>("Narrated by");
  title->set_xalign(0);
  keyed(&narratorValue_, "inspector.narratedBy.value");
  narratorValue_.set_xalign(0);
  narratorValue_.set_ellipsize(Pango::ELLIPSIZE_END);
  narratorValue_.get_style_context()->add_class("muted");
  texts->pack_start(*title, Gtk::PACK_SHRINK);
  texts->pack_start(narratorValue_, Gtk::PACK_SHRINK);
  row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  row->pack_end(*Gtk::make_managed<Gtk::Image>("pan-down-symbolic", Gtk::ICON_SIZE_BUTTON), Gtk::PACK_SHRINK);
  narratorRow_->add(*row);
  narratorRow_->signal_clicked().connect([this] { platform::detach(pickNarrator()); });
  return narratorRow_;
}

// Safe to repeat with the same state. syncing_ must stay set until the last set_active, as each of
// them can call a handler on the spot.
void InspectorContent::onState(const bloc::InspectorState& state) {
  syncing_ = true;
  // The None chip holds nullopt and so lights up for an item without a label. The status line asks
  // for a value first, so two empty ones never count as a match.
  for (const Chip& each : labelChips_) each.button->set_active(each.value == state.label);
  for (const Chip& each : statusChips_) each.button->set_active(each.value && each.value == state.status);
  include_.set_active(state.includeInExport);
  keepOutOfAi_.set_active(state.keepOutOfAi);
  syncing_ = false;
  // Until the codex is read characters_ is empty, so this name can change when readCharacters
  // calls back here.
  if (narratorRow_) showName(narratorValue_, bloc::narratorRowValue(state.narratedBy, characters_, inheritedText()));
}

// Gives an empty text when the project or the item is gone, which can happen while the form is
// still open.
std::string InspectorContent::inheritedText() const {
  const auto& project = links_.session.current();
  const auto& node = links_.cubit.state().node;
  if (!project || !node) return "";
  return bloc::inheritedNarratorText(*project, characters_, node->id);
}

// The characters are read once, when the row first shows.
void InspectorContent::showNarrator() {
  if (narratorRow_) platform::detach(readCharacters());
}

platform::Task<void> InspectorContent::readCharacters() {
  // Copied into the coroutine's own frame before the first wait; reading the member afterwards
  // would already need a live widget.
  auto alive = alive_;
  std::vector<format::CodexEntry> codex;
  try {
    // The local pointer keeps the folder alive while the reading runs, even if the session lets go
    // of it.
    const std::shared_ptr<format::ProjectFolder> folder = links_.session.heldFolder();
    platform::Task<std::vector<format::CodexEntry>> reading = folder->readCodex();
    codex = co_await reading;
  } catch (...) {
    co_return;  // the row stays without characters
  }
  // From here on members are used, so this test has to come straight after the wait.
  if (!*alive) co_return;
  characters_.clear();
  for (auto& entry : codex) {
    if (entry.kind == "character") characters_.push_back(std::move(entry));
  }
  // The state has not changed, but the narrator's name could not be looked up before; this run
  // shows it.
  onState(links_.cubit.state());
}

platform::Task<void> InspectorContent::pickNarrator() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  // The picker needs a window to stand on, so a click does nothing when the form is in none or no
  // picker was given.
  if (!links_.pickNarrator || !window) co_return;
  auto alive = alive_;
  platform::Task<std::optional<std::string>> picking =
      links_.pickNarrator(*window, characters_, bloc::pickerChoiceOf(links_.cubit.state().narratedBy), inheritedText());
  const std::optional<std::string> choice = co_await picking;
  // An empty choice changes nothing. The flag is read before links_, which is a member and may be
  // gone with the widget.
  if (choice && *alive) links_.cubit.setNarratedBy(bloc::narratedByOf(*choice));
}

}  // namespace tavro::ui::inspector
