#pragma once

#include <tavro/bloc/plan/plan_notes_cubit.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/label.h>

#include <memory>

// The band over a script's keyboard row: the caret paragraph's element,
// which a click cycles and a right click or long press picks from a list,
// and the character cues that complete what is typed. After each choice
// the keyboard goes back to the text the bar serves, so the author types on.
namespace tavro::ui::write {

class ScriptBar : public Gtk::Box {
 public:
  // `text` is the editor's text, which outlives the bar.
  ScriptBar(std::shared_ptr<editor::EditorOps> ops, bloc::PlanNotesCubit& planNotes, bloc::EditorBloc& editor,
            Gtk::Widget& text);
  ~ScriptBar() override;

 private:
  void refresh();
  platform::Task<void> pick();

  std::shared_ptr<editor::EditorOps> ops_;
  bloc::PlanNotesCubit& planNotes_;
  bloc::EditorBloc& editor_;
  Gtk::Widget& text_;
  Gtk::Button element_;
  Gtk::Label elementLabel_;
  Gtk::Box suggestions_;
  Glib::RefPtr<Gtk::GestureLongPress> longPress_;
  editor_kit::ListenerId selectionListener_ = 0;
  editor_kit::ListenerId documentListener_ = 0;
  platform::Subscription notes_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The large keys under the text: italic, bold, a scene break, undo, redo.
class KeyboardRow : public Gtk::Box {
 public:
  explicit KeyboardRow(bloc::EditorBloc& editor);

  // Where the screen puts its own controls, after the keys, in the order
  // they are packed at its start.
  Gtk::Box& end() { return end_; }

 private:
  void onState(const bloc::EditorState& state);

  bloc::EditorBloc& editor_;
  Gtk::Button* undo_ = nullptr;
  Gtk::Button* redo_ = nullptr;
  Gtk::Box end_;
  platform::Subscription states_;
};

}  // namespace tavro::ui::write
