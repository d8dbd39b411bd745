#include "tavro/ui/contents/contents_row.hpp"

#include "tavro/ui/contents/contents_rules.hpp"
#include "tavro/ui/shared/keyed_menu.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/drawingarea.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavro::ui::contents {

using format::NodeKind;
using platform::ui::keyed;

namespace {

constexpr int kIndentPerLevel = 18;
constexpr int kIndentStart = 8;
constexpr int kLeadingWidth = 32;

Gtk::Image* icon(const char* name) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  return image;
}

Gtk::Button* iconButton(const char* iconName, const std::string& key, const std::string& tooltip) {
  auto* button = keyed(Gtk::make_managed<Gtk::Button>(), key);
  button->set_image(*icon(iconName));
  button->set_tooltip_text(tooltip);
  platform::ui::setAccessibleName(*button, tooltip);
  button->get_style_context()->add_class("flat");
  button->set_valign(Gtk::ALIGN_CENTER);
  return button;
}

// The small filled circle in the label's colour.
Gtk::Widget* labelDot(std::uint32_t argb) {
  auto* dot = Gtk::make_managed<Gtk::DrawingArea>();
  dot->set_size_request(10, 10);
  dot->set_valign(Gtk::ALIGN_CENTER);
  dot->signal_draw().connect([argb](const Cairo::RefPtr<Cairo::Context>& cr) {
    cr->set_source_rgb(((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0, (argb & 0xff) / 255.0);
    cr->arc(5, 5, 4, 0, 2 * M_PI);
    cr->fill();
    return true;
  });
  return dot;
}

}  // namespace

RowLook lookOf(const format::FlatNode& row, const bloc::BinderState& state,
               const std::optional<std::string>& openDocId, bool inTrash) {
  const format::BinderNode& node = *row.node;
  RowLook look;
  look.id = node.id;
  look.kind = node.kind;
  look.title = rowTitle(node);
  look.synopsis = node.synopsis;
  look.depth = row.depth;
  look.childCount = node.children.size();
  look.expanded = state.expanded.count(node.id) > 0;
  look.moveMode = state.moveMode;
  look.selected = std::find(state.selected.begin(), state.selected.end(), node.id) != state.selected.end();
  look.open = openDocId == node.id;
  look.inTrash = inTrash;
  if (state.meta && node.label) {
    for (const auto& label : state.meta->labels) {
      if (label.id == *node.label) look.labelColour = label.color;
    }
  }
  if (state.meta && node.status && !format::isRoot(node.kind)) {
    for (const auto& status : state.meta->statuses) {
      if (status.id == *node.status) look.status = status.name;
    }
  }
  return look;
}

ContentsRow::ContentsRow(const RowLook& look, RowActions& actions)
    : look_(look), actions_(actions), content_(Gtk::ORIENTATION_HORIZONTAL, 6) {
  add(content_);
  get_style_context()->add_class("contents-row");
  signal_key_press_event().connect(sigc::mem_fun(*this, &ContentsRow::onKey), false);
  build();
}

bool ContentsRow::show(const RowLook& look) {
  if (look == look_) return false;
  look_ = look;
  for (Gtk::Widget* child : content_.get_children()) content_.remove(*child);  // managed: removing destroys it
  build();
  return true;
}

void ContentsRow::build() {
  keyed(this, "row." + look_.id);
  platform::ui::setAccessibleName(*this, look_.title);
  auto style = get_style_context();
  if (look_.selected) {
    style->add_class("selected-row");
  } else {
    style->remove_class("selected-row");
  }
  content_.set_margin_start(kIndentPerLevel * static_cast<int>(look_.depth) + kIndentStart);
  content_.set_margin_end(8);
  content_.pack_start(*leading(), Gtk::PACK_SHRINK);
  if (look_.labelColour) content_.pack_start(*labelDot(*look_.labelColour), Gtk::PACK_SHRINK);

  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto* title = keyed(Gtk::make_managed<Gtk::Label>(look_.title), "row.title." + look_.id);
  title->set_xalign(0);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  auto titleStyle = title->get_style_context();
  titleStyle->add_class(format::isRoot(look_.kind) ? "contents-root-title" : "contents-title");
  if (look_.kind != NodeKind::text) titleStyle->add_class("contents-folder-title");
  if (look_.open) titleStyle->add_class("contents-open");
  texts->pack_start(*title, Gtk::PACK_SHRINK);
  if (!look_.synopsis.empty()) {
    auto* synopsis = Gtk::make_managed<Gtk::Label>(look_.synopsis);
    synopsis->set_xalign(0);
    synopsis->set_ellipsize(Pango::ELLIPSIZE_END);
    synopsis->get_style_context()->add_class("contents-synopsis");
    texts->pack_start(*synopsis, Gtk::PACK_SHRINK);
  }
  content_.pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  if (!look_.status.empty()) {
    auto* status = Gtk::make_managed<Gtk::Label>(look_.status);
    status->get_style_context()->add_class("contents-status");
    content_.pack_start(*status, Gtk::PACK_SHRINK);
  }
  if (Gtk::Widget* mark = audioMark()) content_.pack_start(*mark, Gtk::PACK_SHRINK);
  if (Gtk::Widget* end = trailing()) content_.pack_start(*end, Gtk::PACK_SHRINK);
  content_.show_all();
}

Gtk::Widget* ContentsRow::leading() {
  const bool root = format::isRoot(look_.kind);
  Gtk::Widget* control = nullptr;
  if (look_.moveMode && !root) {
    auto* check = keyed(Gtk::make_managed<Gtk::CheckButton>(), "row.check." + look_.id);
    check->set_active(look_.selected);
    check->set_tooltip_text(look_.selected ? "Selected" : "Select");
    platform::ui::setAccessibleName(*check, "Select " + look_.title);
    check->signal_toggled().connect([this] { actions_.toggleSelected(look_.id); });
    control = check;
  } else if (look_.kind == NodeKind::text || (look_.kind == NodeKind::folder && look_.childCount == 0)) {
    auto* image = icon(look_.kind == NodeKind::folder ? "folder-symbolic" : "text-x-generic-symbolic");
    image->get_style_context()->add_class("muted");
    control = image;
  } else {
    auto* expand = iconButton(look_.expanded ? "pan-down-symbolic" : "pan-end-symbolic", "row.expand." + look_.id,
                              look_.expanded ? "Collapse" : "Expand");
    expand->set_can_focus(false);  // Enter on the row, or Left and Right, do the same
    expand->signal_clicked().connect([this] { actions_.toggleExpanded(look_.id); });
    control = expand;
  }
  control->set_size_request(kLeadingWidth, -1);
  control->set_halign(Gtk::ALIGN_CENTER);
  control->set_valign(Gtk::ALIGN_CENTER);
  return control;
}

Gtk::Widget* ContentsRow::trailing() {
  const bool root = format::isRoot(look_.kind);
  if (look_.moveMode && !root) return dragHandle();
  if (look_.kind == NodeKind::trashRoot) {
    if (look_.childCount == 0) return nullptr;
    auto* empty = keyed(Gtk::make_managed<Gtk::Button>("Empty"), "contents.emptyTrash");
    empty->get_style_context()->add_class("flat");
    empty->set_valign(Gtk::ALIGN_CENTER);
    empty->signal_clicked().connect([this] { actions_.emptyTrash(); });
    return empty;
  }
  auto* menu = iconButton("view-more-symbolic", "row.menu." + look_.id, "More for " + look_.title);
  menu->signal_clicked().connect([this, menu] { actions_.openMenu(look_.id, *menu, nullptr); });
  return menu;
}

Gtk::Widget* ContentsRow::audioMark() {
  using Kind = AudioMark::Kind;
  if (look_.audio.kind == Kind::none) return nullptr;
  Gtk::Widget* mark = nullptr;
  if (look_.audio.kind == Kind::rendering) {
    auto* ring = Gtk::make_managed<Gtk::Spinner>();
    ring->start();
    mark = ring;
  } else {
    mark = icon(look_.audio.kind == Kind::queued ? "content-loading-symbolic" : "audio-headphones-symbolic");
  }
  const char* tint = look_.audio.kind == Kind::rendering  ? "contents-audio-now"
                     : look_.audio.kind == Kind::rendered ? "contents-audio-done"
                                                          : "muted";
  mark->get_style_context()->add_class(tint);
  // A box carries the key and tooltip: a spinner alone shows no tooltip.
  auto* holder = keyed(Gtk::make_managed<Gtk::EventBox>(), "row.audio." + look_.id);
  holder->set_tooltip_text(audioMarkTooltip(look_.audio));
  holder->set_valign(Gtk::ALIGN_CENTER);
  holder->add(*mark);
  return holder;
}

// The handle follows the pointer itself, so a drag is a press, motions and
// a release, the same from a mouse, a touch screen or xdotool.
Gtk::Widget* ContentsRow::dragHandle() {
  auto* handle = keyed(Gtk::make_managed<Gtk::EventBox>(), "row.drag." + look_.id);
  handle->set_tooltip_text("Drag to reorder");
  handle->add(*icon("list-drag-handle-symbolic"));
  handle->add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON1_MOTION_MASK);
  handle->set_valign(Gtk::ALIGN_CENTER);
  auto listY = [this, handle](double y) {
    auto* list = get_parent();
    int x = 0;
    int listYValue = static_cast<int>(y);
    if (list) handle->translate_coordinates(*list, 0, static_cast<int>(y), x, listYValue);
    return static_cast<double>(listYValue);
  };
  handle->signal_button_press_event().connect([](GdkEventButton* event) { return event->button == 1; });
  handle->signal_motion_notify_event().connect([this, listY](GdkEventMotion* event) {
    actions_.dragOver(look_.id, listY(event->y));
    return true;
  });
  handle->signal_button_release_event().connect([this, listY](GdkEventButton* event) {
    if (event->button != 1) return false;
    actions_.dropAt(look_.id, listY(event->y));
    return true;
  });
  return handle;
}

bool ContentsRow::onKey(GdkEventKey* event) {
  if (opensContextMenu(event) && !look_.moveMode && look_.kind != NodeKind::trashRoot) {
    actions_.openMenu(look_.id, *this, reinterpret_cast<const GdkEvent*>(event));
    return true;
  }
  const bool expandable = look_.kind != NodeKind::text && (format::isRoot(look_.kind) || look_.childCount > 0);
  if (expandable && (event->keyval == GDK_KEY_Right || event->keyval == GDK_KEY_Left)) {
    if (look_.expanded == (event->keyval == GDK_KEY_Left)) actions_.toggleExpanded(look_.id);
    return true;
  }
  return false;
}

}  // namespace tavro::ui::contents
