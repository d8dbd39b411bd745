#pragma once

#include "tavro/ui/contents/contents_rules.hpp"

#include <tavro/bloc/contents/binder_state.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/listboxrow.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// One row of the contents tree: leading control, label dot, title with its
// synopsis, status and trailing control. A row is a place in the list that
// shows one node at a time; when what it shows changes, its widgets take the
// new look in place and only a control of another kind is made anew, so a
// change every row shows (move mode, a collapsed chapter above) costs little
// per row.
//
// Keys: "row.<id>", "row.check.<id>", "row.expand.<id>", "row.title.<id>",
// "row.drag.<id>", "row.menu.<id>", "row.audio.<id>", "contents.emptyTrash".
namespace tavro::ui::contents {

// Everything a row shows; rows with equal looks look the same.
struct RowLook {
  std::string id;
  format::NodeKind kind = format::NodeKind::text;
  std::string title;
  std::string synopsis;
  // The row keeps the line of a synopsis, empty or not, so that it is as
  // high as a row with one: a place that shows another node then keeps its
  // height, and the rows below it do not move, which would lay every one of
  // them out again.
  bool synopsisLine = false;
  std::optional<std::uint32_t> labelColour;  // 0xAARRGGBB
  std::string status;
  std::size_t depth = 0;
  std::size_t childCount = 0;
  bool expanded = false;
  bool moveMode = false;
  bool selected = false;
  bool open = false;  // the document open in the editor
  bool inTrash = false;
  AudioMark audio;  // stored audio of a document, while rendering is on
  bool operator==(const RowLook&) const = default;
};

// inTrash: the row is below the trash's root, known from the walk that
// yields the rows.
RowLook lookOf(const format::FlatNode& row, const bloc::BinderState& state, const std::optional<std::string>& openDocId,
               bool inTrash);

// What a row's controls ask of the screen.
struct RowActions {
  std::function<void(const std::string& id)> toggleExpanded;
  std::function<void(const std::string& id)> toggleSelected;
  // anchor: the menu button or the row; event: the pointer press, if any.
  std::function<void(const std::string& id, Gtk::Widget& anchor, const GdkEvent* event)> openMenu;
  std::function<void()> emptyTrash;
  // The handle was pressed, dragged and let go over the list's y.
  std::function<void(const std::string& id, double listY)> dropAt;
  std::function<void(const std::string& id, double listY)> dragOver;
};

class ContentsRow : public Gtk::ListBoxRow {
 public:
  ContentsRow(const RowLook& look, RowActions& actions);

  const RowLook& look() const { return look_; }
  // Shows the look, keys included, only when it differs; true when it did.
  bool show(const RowLook& look);
  // Takes the row out of the list until it is reinstated; meanwhile it
  // answers to no row's key. The list's filter leaves a retired row out.
  void retire();
  void reinstate();
  bool retired() const { return retired_; }
  // The pointer rests on the row: it is tinted faintly, as GTK tints a
  // list's row under the pointer.
  void setHovered(bool hovered);
  bool hovered() const { return hovered_; }
  // The first button is held down on the row: it is shaded at its top, as
  // GTK shades a list's pressed row.
  void setPressed(bool pressed);
  bool pressed() const { return pressed_; }
  // Far from the view, the row shows none of its parts and keeps the height
  // it was laid out at with them: GTK restyles every part of every row below
  // a row whose state changes, as the focus does at each Up or Down, and
  // leaves hidden parts out. Far, the parts hold no window either, so a
  // scroll moves none of them. A row keeps its parts until it has been laid
  // out with its look, and while the keyboard is on one of them.
  void keepFar(bool far);
  bool far() const { return far_; }

 private:
  // The kinds of control a row leads and ends with.
  enum class Leading { check, icon, expander };
  enum class Trailing { none, dragHandle, emptyTrash, menu };
  static Leading leadingOf(const RowLook& look);
  static Trailing trailingOf(const RowLook& look);

  // old: the look shown before; null on the first showing.
  void showLook(const RowLook* old);
  void showLeading(const RowLook* old);
  void showTrailing(const RowLook* old);
  void showAudio(const RowLook* old);
  void showSynopsis();
  // The title, or the column of the title and the synopsis while there is one.
  Gtk::Widget& titleHolder();
  // Where the part is on the row's line; past its end if it is not there.
  int placeOf(const Gtk::Widget& part);
  void packAt(Gtk::Widget& part, int place, Gtk::PackOptions options = Gtk::PACK_SHRINK);
  Gtk::Widget* makeLeading(Leading kind);
  Gtk::Widget* makeTrailing(Trailing kind);
  Gtk::Widget* dragHandle();
  Gtk::Widget* audioMark();
  bool onKey(GdkEventKey* event);
  // Whether the keyboard is on the row or one of its parts.
  bool holdsFocus();
  // The keyboard to the row's check box in move mode, else to the row.
  void takeFocus();

  RowLook look_;
  RowActions& actions_;
  Gtk::Box content_;
  Gtk::DrawingArea dot_;
  Gtk::Box texts_;
  Gtk::Label title_;
  Gtk::Label synopsis_;
  Gtk::Label status_;
  // The controls of each kind the row has shown, by kind, managed; the
  // look's kind shows and the others are kept hidden, since making and
  // destroying a control in a long list costs far more than hiding it.
  std::array<Gtk::Widget*, 3> leadings_{};
  std::array<Gtk::Widget*, 4> trailings_{};
  sigc::connection checkToggled_;  // held still while the row sets the box itself
  Gtk::Widget* audio_ = nullptr;
  bool retired_ = false;
  bool far_ = false;
  bool laidOut_ = false;  // since its look last changed
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace tavro::ui::contents
