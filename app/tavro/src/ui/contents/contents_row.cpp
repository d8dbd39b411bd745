#include "tavro/ui/contents/contents_row.hpp"

#include "tavro/ui/contents/contents_rules.hpp"
#include "tavro/ui/contents/row_icon_button.hpp"
#include "tavro/ui/shared/keyed_menu.hpp"
#include "tavro/ui/shared/shown_name.hpp"
#include "tavro/ui/shared/wrapped_tooltip.hpp"
#include "tavro/ui/tavro_theme.hpp"

#include <tavro_platform/ui/keyed.hpp>
#include <tavro_platform/ui/motion.hpp>

#include <gtkmm/drawingarea.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavro::ui::contents {

using format::NodeKind;

namespace {

constexpr int kIndentPerLevel = 18;
constexpr int kIndentStart = 8;
constexpr int kLeadingWidth = 32;
constexpr int kStatusWidthChars = 16;
// The synopsis's one line under the title is as wide as the title's.
constexpr int kSynopsisWidthChars = 80;
constexpr int kTitleWidthChars = 80;

Gtk::Image* icon(const char* name) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  return image;
}

RowIconButton* iconButton(const char* iconName) {
  auto* button = Gtk::make_managed<RowIconButton>(iconName);
  button->set_valign(Gtk::ALIGN_CENTER);
  return button;
}

// The button's icon, tooltip and the name a screen reader says for it.
void dressIconButton(Gtk::Widget& widget, const char* iconName, const std::string& tooltip) {
  auto& button = dynamic_cast<RowIconButton&>(widget);
  button.setIcon(iconName);
  setWrappedTooltip(button, tooltip);
  platform::ui::setAccessibleName(button, tooltip);
}

void setClass(Gtk::Widget& widget, const char* name, bool on) {
  auto style = widget.get_style_context();
  if (on) {
    style->add_class(name);
  } else {
    style->remove_class(name);
  }
}

// The key of a part of a row, leaving its style id as it is: the key
// changes with the node the row shows, and a widget whose name changes is
// restyled with every later sibling and all they hold, in each row that
// takes a new look.
template <typename W>
W* rowKeyed(W* part, const std::string& key) {
  platform::ui::setKeyKeepingName(*part, key);
  return part;
}

// The control shows whole, and only the row decides whether it shows:
// showing the window whole leaves a control hidden.
void keepShown(Gtk::Widget& control) {
  control.show_all();
  control.set_no_show_all(true);
}

// Shows the control among the kept ones and hides the rest, which answer
// to no row's key while hidden: they still show the node of when they hid,
// and take the key of the node they show when they show again.
template <std::size_t N>
void showOnly(const std::array<Gtk::Widget*, N>& controls, Gtk::Widget* shown) {
  for (Gtk::Widget* control : controls) {
    if (!control || control == shown || !control->get_visible()) continue;
    control->hide();
    if (!platform::ui::keyOf(*control).empty()) rowKeyed(control, "row.hidden");
  }
  if (shown) shown->show();
}

}  // namespace

RowLook lookOf(const format::FlatNode& row, const bloc::BinderState& state, const std::optional<std::string>& openDocId,
               bool inTrash) {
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
    : look_(look), actions_(actions), content_(Gtk::ORIENTATION_HORIZONTAL, 6), texts_(Gtk::ORIENTATION_VERTICAL) {
  add(content_);
  get_style_context()->add_class("contents-row");
  signal_key_press_event().connect(sigc::mem_fun(*this, &ContentsRow::onKey), false);
  // A selected row, the row under the pointer and the pressed row are
  // tinted under what they draw. The tints are painted, not a style class or
  // state, because a class or state changed on one row of a long list makes
  // GTK restyle every row after it.
  signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>& cr) {
        const TavroColors palette = colors(*this);
        auto paint = [&cr](const Rgb& tint, double alpha) {
          cr->set_source_rgba(tint.red / 255.0, tint.green / 255.0, tint.blue / 255.0, alpha);
          cr->paint();
        };
        if (hovered_) paint(palette.ink, 0.03);
        if (look_.selected) paint(palette.blue, 0.08);
        if (pressed_) {
          // A faint shadow falling from the row's top edge.
          auto shade = Cairo::LinearGradient::create(0, 0, 0, 3);
          shade->add_color_stop_rgba(0, 0, 0, 0, 0.2);
          shade->add_color_stop_rgba(1, 0, 0, 0, 0);
          cr->set_source(shade);
          cr->rectangle(0, 0, get_allocated_width(), 3);
          cr->fill();
        }
        return false;
      },
      false);
  content_.set_margin_end(8);
  // Every row keeps the height of its icon buttons, in move mode too: a row
  // that changed height would move every row below it, and GTK lays out
  // every moved row again at the next frame.
  content_.set_size_request(-1, RowIconButton::naturalHeight());
  // The small filled circle in the label's colour, drawn on the list's own
  // window: a window of its own in every row would be moved and clipped
  // anew at each step the list scrolls.
  gtk_widget_set_has_window(GTK_WIDGET(dot_.gobj()), false);
  dot_.set_size_request(10, 10);
  dot_.set_valign(Gtk::ALIGN_CENTER);
  dot_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    const std::uint32_t argb = look_.labelColour.value_or(0);
    cr->set_source_rgb(((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0, (argb & 0xff) / 255.0);
    cr->arc(5, 5, 4, 0, 2 * M_PI);
    cr->fill();
    return true;
  });
  texts_.set_valign(Gtk::ALIGN_CENTER);
  for (Gtk::Label* label : {&title_, &synopsis_}) {
    label->set_xalign(0);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
  }
  title_.set_valign(Gtk::ALIGN_CENTER);
  texts_.pack_start(synopsis_, Gtk::PACK_SHRINK);
  synopsis_.get_style_context()->add_class("contents-synopsis");
  status_.get_style_context()->add_class("contents-status");
  // Shown by the look alone, whatever shows the list.
  for (Gtk::Widget* part :
       {static_cast<Gtk::Widget*>(&dot_), static_cast<Gtk::Widget*>(&synopsis_), static_cast<Gtk::Widget*>(&status_)}) {
    part->set_no_show_all(true);
  }
  title_.show();
  texts_.show();
  // The leading control goes first, the audio mark and the trailing control
  // after the title, and the dot, the synopsis and the status each in its
  // place once a look has one.
  content_.pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
  content_.show();
  content_.set_no_show_all(true);  // hidden while far, whatever shows the list
  signal_size_allocate().connect([this](Gtk::Allocation&) { laidOut_ = !far_; });
  showLook(nullptr);
}

void ContentsRow::keepFar(bool far) {
  if (far == far_) return;
  if (far) {
    if (!laidOut_ || get_focus_child()) return;
    set_size_request(-1, get_allocated_height());
    content_.hide();
    // Its buttons' input windows go with it, until it is near again: each
    // window in the list, shown or not, is moved at every step it scrolls.
    gtk_widget_unrealize(GTK_WIDGET(content_.gobj()));
  } else {
    content_.show();
    set_size_request(-1, -1);
  }
  far_ = far;
}

void ContentsRow::setHovered(bool hovered) {
  if (std::exchange(hovered_, hovered) != hovered) queue_draw();
}

void ContentsRow::setPressed(bool pressed) {
  if (std::exchange(pressed_, pressed) != pressed) queue_draw();
}

// The list shows or leaves out a place as its filter says when the place
// tells it it changed, and lays itself out again only when asked: without
// the ask it keeps the height it had, with room for the places left out or
// none for those back.
void ContentsRow::reinstate() {
  if (!std::exchange(retired_, false)) return;
  changed();
  queue_resize();
}

bool ContentsRow::show(const RowLook& look) {
  if (look == look_) return false;
  // Its height with the new look is known once it is laid out with it.
  keepFar(false);
  laidOut_ = false;
  const bool hadFocus = holdsFocus();
  const RowLook old = std::exchange(look_, look);
  showLook(&old);
  // A part with the keyboard that the new look hides (the menu button, as
  // Move… turns the rows into move mode's) hands it to the row's own.
  if (hadFocus && !holdsFocus()) takeFocus();
  return true;
}

bool ContentsRow::holdsFocus() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  Gtk::Widget* focus = window ? window->get_focus() : nullptr;
  return focus && (focus == this || focus->is_ancestor(*this));
}

void ContentsRow::takeFocus() {
  Gtk::Widget* check = leadings_[static_cast<std::size_t>(Leading::check)];
  if (leadingOf(look_) == Leading::check && check) {
    check->grab_focus();
  } else {
    grab_focus();
  }
}

void ContentsRow::retire() {
  // The list leaves it out, as its filter asks: a row that hid would cost
  // the next frame about a quarter of a millisecond of restyling, and a
  // collapsed chapter retires as many places as it had rows.
  retired_ = true;
  changed();
  queue_resize();
  platform::ui::setKeyKeepingName(*this, "row.hidden");
  rowKeyed(&title_, "row.hidden");
  for (Gtk::Widget* control : leadings_) {
    if (control && !platform::ui::keyOf(*control).empty()) rowKeyed(control, "row.hidden");
  }
  for (Gtk::Widget* control : trailings_) {
    if (control && !platform::ui::keyOf(*control).empty()) rowKeyed(control, "row.hidden");
  }
  if (audio_) rowKeyed(audio_, "row.hidden");
  // No node's look: the next look shows whole, keys and all.
  look_.id.clear();
}

void ContentsRow::showLook(const RowLook* old) {
  if (!old || old->id != look_.id) {
    platform::ui::setKeyKeepingName(*this, "row." + look_.id);
    rowKeyed(&title_, "row.title." + look_.id);
  }
  if (!old || old->title != look_.title) {
    platform::ui::setAccessibleName(*this, look_.title);
    showName(title_, look_.title, kTitleWidthChars);
  }
  if (old && old->selected != look_.selected) queue_draw();
  content_.set_margin_start(kIndentPerLevel * static_cast<int>(look_.depth) + kIndentStart);
  if (!old || old->labelColour != look_.labelColour) {
    if (look_.labelColour && !dot_.get_parent()) packAt(dot_, placeOf(titleHolder()));
    dot_.set_visible(look_.labelColour.has_value());
    dot_.queue_draw();
  }
  setClass(title_, "contents-root-title", format::isRoot(look_.kind));
  setClass(title_, "contents-title", !format::isRoot(look_.kind));
  setClass(title_, "contents-folder-title", look_.kind != NodeKind::text);
  setClass(title_, "contents-open", look_.open);
  if (!old || old->synopsis != look_.synopsis || old->synopsisLine != look_.synopsisLine) showSynopsis();
  if (!old || old->status != look_.status) {
    if (!look_.status.empty() && !status_.get_parent()) packAt(status_, placeOf(titleHolder()) + 1);
    showName(status_, look_.status, kStatusWidthChars);
    status_.set_visible(!look_.status.empty());
  }
  showLeading(old);
  showAudio(old);
  showTrailing(old);
}

// Every part a row holds, shown or hidden, costs each frame in which GTK
// restyles the rows below one whose state changed (as the focus does) about
// as much: a part is held only once a look needs it, and the title sits in a
// column with the synopsis only while there is one or its line is kept.
void ContentsRow::showSynopsis() {
  const bool inColumn = texts_.get_parent() != nullptr;
  const bool column = look_.synopsisLine || !look_.synopsis.empty();
  if (column != inColumn) {
    const int at = placeOf(titleHolder());
    if (inColumn) {
      texts_.remove(title_);
      content_.remove(texts_);
      packAt(title_, at, Gtk::PACK_EXPAND_WIDGET);
    } else {
      content_.remove(title_);
      texts_.pack_start(title_, Gtk::PACK_SHRINK);
      texts_.reorder_child(title_, 0);
      packAt(texts_, at, Gtk::PACK_EXPAND_WIDGET);
    }
  }
  // Empty, the label still takes a line's height.
  showName(synopsis_, look_.synopsis, kSynopsisWidthChars);
  synopsis_.set_visible(column);
}

Gtk::Widget& ContentsRow::titleHolder() {
  if (texts_.get_parent()) return texts_;
  return title_;
}

int ContentsRow::placeOf(const Gtk::Widget& part) {
  const std::vector<Gtk::Widget*> parts = content_.get_children();
  return static_cast<int>(std::find(parts.begin(), parts.end(), &part) - parts.begin());
}

void ContentsRow::packAt(Gtk::Widget& part, int place, Gtk::PackOptions options) {
  content_.pack_start(part, options);
  content_.reorder_child(part, place);
}

ContentsRow::Leading ContentsRow::leadingOf(const RowLook& look) {
  if (look.moveMode && !format::isRoot(look.kind)) return Leading::check;
  if (look.kind == NodeKind::text || (look.kind == NodeKind::folder && look.childCount == 0)) return Leading::icon;
  return Leading::expander;
}

ContentsRow::Trailing ContentsRow::trailingOf(const RowLook& look) {
  if (look.moveMode && !format::isRoot(look.kind)) return Trailing::dragHandle;
  if (look.kind == NodeKind::trashRoot) return look.childCount == 0 ? Trailing::none : Trailing::emptyTrash;
  return Trailing::menu;
}

void ContentsRow::showLeading(const RowLook* old) {
  const Leading kind = leadingOf(look_);
  Gtk::Widget*& control = leadings_[static_cast<std::size_t>(kind)];
  if (!control) {
    control = makeLeading(kind);
    content_.pack_start(*control, Gtk::PACK_SHRINK);
    content_.reorder_child(*control, 0);
    keepShown(*control);
  }
  const bool switched = !old || leadingOf(*old) != kind;
  if (switched) showOnly(leadings_, control);
  // A control kept hidden still shows the look it had then.
  const bool renamed = switched || old->id != look_.id || old->title != look_.title;
  switch (kind) {
    case Leading::check: {
      if (!renamed && old->selected == look_.selected) return;
      auto* check = static_cast<Gtk::CheckButton*>(control);
      rowKeyed(check, "row.check." + look_.id);
      checkToggled_.block();
      check->set_active(look_.selected);
      checkToggled_.unblock();
      check->set_tooltip_text(look_.selected ? "Selected" : "Select");
      platform::ui::setAccessibleName(*check, "Select " + look_.title);
      return;
    }
    case Leading::icon:
      if (switched || old->kind != look_.kind) {
        static_cast<Gtk::Image*>(control)->set_from_icon_name(
            look_.kind == NodeKind::folder ? "folder-symbolic" : "text-x-generic-symbolic", Gtk::ICON_SIZE_BUTTON);
      }
      return;
    case Leading::expander:
      if (!switched && old->id == look_.id && old->expanded == look_.expanded && old->title == look_.title) return;
      rowKeyed(control, "row.expand." + look_.id);
      // Named with the row it opens or closes, as its check box is.
      dressIconButton(*control, look_.expanded ? "pan-down-symbolic" : "pan-end-symbolic",
                      (look_.expanded ? "Collapse " : "Expand ") + look_.title);
      return;
  }
}

Gtk::Widget* ContentsRow::makeLeading(Leading kind) {
  Gtk::Widget* control = nullptr;
  if (kind == Leading::check) {
    auto* check = Gtk::make_managed<Gtk::CheckButton>();
    checkToggled_ = check->signal_toggled().connect([this] { actions_.toggleSelected(look_.id); });
    control = check;
  } else if (kind == Leading::icon) {
    control = icon("text-x-generic-symbolic");
    control->get_style_context()->add_class("muted");
  } else {
    auto* expand = iconButton("pan-end-symbolic");
    expand->set_can_focus(false);  // Enter on the row, or Left and Right, do the same
    expand->signal_clicked().connect([this] { actions_.toggleExpanded(look_.id); });
    control = expand;
  }
  control->set_size_request(kLeadingWidth, -1);
  control->set_halign(Gtk::ALIGN_CENTER);
  control->set_valign(Gtk::ALIGN_CENTER);
  return control;
}

void ContentsRow::showTrailing(const RowLook* old) {
  const Trailing kind = trailingOf(look_);
  Gtk::Widget*& control = trailings_[static_cast<std::size_t>(kind)];
  if (!control && kind != Trailing::none) {
    control = makeTrailing(kind);
    content_.pack_start(*control, Gtk::PACK_SHRINK);  // the last child
    keepShown(*control);
  }
  const bool switched = !old || trailingOf(*old) != kind;
  if (switched) showOnly(trailings_, control);
  if (!switched && old->id == look_.id && old->title == look_.title) return;
  if (kind == Trailing::dragHandle) {
    rowKeyed(control, "row.drag." + look_.id);
    platform::ui::setAccessibleName(*control, "Drag to reorder " + look_.title);
  } else if (kind == Trailing::emptyTrash) {
    rowKeyed(control, "contents.emptyTrash");
  } else if (kind == Trailing::menu) {
    rowKeyed(control, "row.menu." + look_.id);
    dressIconButton(*control, "view-more-symbolic", "More for " + look_.title);
  }
}

Gtk::Widget* ContentsRow::makeTrailing(Trailing kind) {
  switch (kind) {
    case Trailing::none: return nullptr;
    case Trailing::dragHandle: return dragHandle();
    case Trailing::emptyTrash: {
      auto* empty = Gtk::make_managed<Gtk::Button>("Empty");
      empty->get_style_context()->add_class("flat");
      empty->set_valign(Gtk::ALIGN_CENTER);
      empty->signal_clicked().connect([this] { actions_.emptyTrash(); });
      return empty;
    }
    case Trailing::menu: {
      auto* menu = iconButton("view-more-symbolic");
      menu->signal_clicked().connect([this, menu] { actions_.openMenu(look_.id, *menu, nullptr); });
      return menu;
    }
  }
  return nullptr;
}

// The mark is made anew whenever it changes, which only rendering does.
void ContentsRow::showAudio(const RowLook* old) {
  if (old && old->audio == look_.audio && old->id == look_.id) return;
  if (audio_) content_.remove(*audio_);  // managed: removing destroys it
  audio_ = audioMark();
  if (!audio_) return;
  // After the status, before the trailing controls.
  packAt(*audio_, placeOf(status_.get_parent() ? static_cast<Gtk::Widget&>(status_) : titleHolder()) + 1);
  audio_->show_all();
}

Gtk::Widget* ContentsRow::audioMark() {
  using Kind = AudioMark::Kind;
  if (look_.audio.kind == Kind::none) return nullptr;
  Gtk::Widget* mark = nullptr;
  if (look_.audio.kind == Kind::rendering) {
    auto* ring = Gtk::make_managed<Gtk::Spinner>();
    platform::ui::spinWhileShown(*ring);
    mark = ring;
  } else {
    mark = icon(look_.audio.kind == Kind::queued ? "content-loading-symbolic" : "audio-headphones-symbolic");
  }
  const char* tint = look_.audio.kind == Kind::rendering  ? "contents-audio-now"
                     : look_.audio.kind == Kind::rendered ? "contents-audio-done"
                                                          : "muted";
  mark->get_style_context()->add_class(tint);
  // A box carries the key and tooltip: a spinner alone shows no tooltip.
  auto* holder = rowKeyed(Gtk::make_managed<Gtk::EventBox>(), "row.audio." + look_.id);
  holder->set_visible_window(false);  // it draws nothing of its own
  holder->set_tooltip_text(audioMarkTooltip(look_.audio));
  platform::ui::setAccessibleName(*holder, audioMarkTooltip(look_.audio));
  holder->set_valign(Gtk::ALIGN_CENTER);
  holder->add(*mark);
  return holder;
}

// The handle follows the pointer itself, so a drag is a press, motions and
// a release, the same from a mouse, a touch screen or xdotool.
Gtk::Widget* ContentsRow::dragHandle() {
  auto* handle = Gtk::make_managed<Gtk::EventBox>();
  // Input only: a window that draws is clipped against every row's, which
  // in a long list makes move mode slow to enter.
  handle->set_visible_window(false);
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
