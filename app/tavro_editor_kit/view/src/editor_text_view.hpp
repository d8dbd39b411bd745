#pragma once

#include "tavro_editor_kit_view/document_view.hpp"

#include <tavro_platform/ui/line_wrap.hpp>

#include <functional>
#include <optional>

namespace tavro::editor_kit::view {

// A text view that edits nothing by itself: keys go to a handler first, and
// only caret movement reaches the text view's own key handling. Mouse paste,
// the edit menu and drops are off, and text moved out by dragging is handed
// to a handler; extra drawing goes above the text.
class EditorTextView final : public platform::ui::ParagraphTextView {
 public:
  EditorTextView();

  std::function<bool(GdkEventKey*)> keyPressed;
  std::function<bool(GdkEventKey*)> keyReleased;
  std::function<void(const Cairo::RefPtr<Cairo::Context>&)> drawAbove;
  // Called after each drawing of the view.
  std::function<void()> drawn;
  // The selection was dragged somewhere else and moved there.
  std::function<void()> selectionMovedAway;

  // Does what a key press reaching the view does: the handler first, then
  // the text view's own caret movement.
  bool carryOutKey(GdkEventKey* event);
  // Lays out the lines in sight that wait for it, and does a scroll to a
  // mark asked for meanwhile.
  void layOutLinesInSight();

 private:
  bool on_key_press_event(GdkEventKey* event) override;
  bool on_key_release_event(GdkEventKey* event) override;
  bool on_event(GdkEvent* event) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_style_updated() override;
  void selectByClickCount(const GdkEventButton& event);
  void selectWordBeforeParagraphEnd(const GdkEventButton& event);
  void on_drag_data_received(const Glib::RefPtr<Gdk::DragContext>& context, int x, int y,
                             const Gtk::SelectionData& data, guint info, guint time) override;
  void on_drag_data_delete(const Glib::RefPtr<Gdk::DragContext>& context) override;

  // What the text view lays its lines out in, of its style: the typeface
  // and the colours, and the resolution and font options of its text
  // context.
  struct LayoutStyle {
    Pango::FontDescription font;
    Gdk::RGBA ink;
    Gdk::RGBA ground;
    double resolution = 0;
    unsigned long fontOptions = 0;
    bool operator==(const LayoutStyle& other) const = default;
  };
  LayoutStyle layoutStyle();
  // The style the view was made in, until it first takes one in a window.
  std::optional<LayoutStyle> madeIn_;
};

}  // namespace tavro::editor_kit::view
