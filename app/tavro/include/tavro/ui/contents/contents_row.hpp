#pragma once

#include "tavro/ui/contents/contents_rules.hpp"

#include <tavro/bloc/contents/binder_state.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/listboxrow.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// One row of the contents tree: leading control, label dot, title with its
// synopsis, status and trailing control. A row is a place in the list that
// shows one node at a time; its content is rebuilt only when what it shows
// changed, so a move redraws the rows it touched and no others.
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
  // Rebuilds the row's content, and its keys, only when the look differs;
  // true when it did.
  bool show(const RowLook& look);

 private:
  void build();
  Gtk::Widget* leading();
  Gtk::Widget* trailing();
  Gtk::Widget* dragHandle();
  Gtk::Widget* audioMark();
  bool onKey(GdkEventKey* event);

  RowLook look_;
  RowActions& actions_;
  Gtk::Box content_;
};

}  // namespace tavro::ui::contents
