/*
 * Provides two rows of controls for the text being edited. ScriptBar shows the script element of
 * the caret's paragraph, lets the user step through or pick another, and offers character names as
 * chips while the paragraph is a character cue. It redraws on caret, text and notes changes
 * through refresh. KeyboardRow holds the style, scene break, undo and redo keys and greys out the
 * last two from the editor's state. Both act on the text through the editor's ops or the bloc and
 * leave the keyboard in it.
 */
#include "tavro/ui/write/script_bar.hpp"

#include "tavro/ui/shared/modal_sheet.hpp"

#include <tavro/bloc/write/script_bar_model.hpp>
#include <tavro/editor/script_ops.hpp>
#include <tavro_editor_kit/attribution.hpp>
#include <tavro_platform/async/event_loop.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/gesturelongpress.h>
#include <gtkmm/image.h>
#include <gtkmm/window.h>

namespace tavro::ui::write {

using platform::ui::keyed;

namespace {

// The caret paragraph's text; empty when the caret is not in text.
std::string caretText(editor::EditorOps& ops) {
  // Both ends of a paragraph count as inside: with start 10 and length 5, a caret from 10 to 15
  // matches, so typing at the end still finds it. The offsets are UTF-16 units, so the text is cut
  // before it is turned into UTF-8.
  const editor::FlatView flat = ops.flatten();
  for (const auto& paragraph : flat.paragraphs) {
    if (flat.caretOffset >= paragraph.start && flat.caretOffset <= paragraph.start + paragraph.length) {
      return platform::toUtf8(flat.text.substr(paragraph.start, paragraph.length));
    }
  }
  return "";
}

Gtk::Button* chip(const std::string& text, const std::string& key) {
  auto* button = keyed(Gtk::make_managed<Gtk::Button>(text), key);
  button->get_style_context()->add_class("chip");
  // A click acts on the caret's paragraph and leaves the keyboard there.
  button->set_focus_on_click(false);
  return button;
}

}  // namespace

ScriptBar::ScriptBar(std::shared_ptr<editor::EditorOps> ops, bloc::PlanNotesCubit& planNotes, bloc::EditorBloc& editor,
                     Gtk::Widget& text)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6),
      ops_(std::move(ops)),
      planNotes_(planNotes),
      editor_(editor),
      text_(text) {
  keyed(this, "write.scriptBar");
  get_style_context()->add_class("write-band");
  keyed(&element_, "script.element");
  element_.set_tooltip_text("Next element (long-press to choose)");
  auto* inside = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  inside->pack_start(*Gtk::make_managed<Gtk::Image>("format-indent-more-symbolic", Gtk::ICON_SIZE_MENU),
                     Gtk::PACK_SHRINK);
  inside->pack_start(elementLabel_, Gtk::PACK_SHRINK);
  element_.add(*inside);
  element_.get_style_context()->add_class("chip");
  element_.set_focus_on_click(false);
  element_.signal_clicked().connect([this] {
    editor::ScriptOps script(*ops_);
    // Steps on from the element the paragraph has at the click, not from the label, which may lag
    // behind until the posted refresh has run.
    script.setCaretElement(editor::cycleScriptElement(script.caretElement()));
    text_.grab_focus();
  });
  // Connected to run before the button's own handler. Other mouse buttons return false and go on
  // to be ordinary clicks; the secondary one is used up here and opens the list.
  element_.signal_button_press_event().connect(
      [this](GdkEventButton* event) {
        if (event->button != GDK_BUTTON_SECONDARY) return false;
        platform::detach(pick());
        return true;
      },
      false);
  // Kept in a field because a GTK 3 widget does not own its gestures: with only a local reference
  // the long press would end with the constructor.
  longPress_ = Gtk::GestureLongPress::create(element_);
  longPress_->signal_pressed().connect([this](double, double) { platform::detach(pick()); });
  pack_start(element_, Gtk::PACK_SHRINK);
  pack_start(suggestions_, Gtk::PACK_SHRINK);
  suggestions_.set_spacing(6);
  show_all();
  // Later, never inside the click of a chip that the redraw replaces.
  const auto refreshLater = [this, alive = alive_](const auto&) {
    // The posted call can run after the bar has gone. It holds its own share of the flag and tests
    // that before touching anything of the bar.
    platform::postToLoop([this, alive] {
      if (*alive) refresh();
    });
  };
  selectionListener_ = ops_->editor().addSelectionListener(refreshLater);
  documentListener_ = ops_->editor().addDocumentListener(refreshLater);
  notes_ = planNotes_.stream().listen([this](const auto&) { refresh(); });
  refresh();
}

// The ops are shared and may outlive the bar, so its listeners have to be taken off. Clearing the
// flag deals with what they have already posted, and with a pick still waiting for its answer.
ScriptBar::~ScriptBar() {
  *alive_ = false;
  ops_->editor().removeSelectionListener(selectionListener_);
  ops_->editor().removeDocumentListener(documentListener_);
}

void ScriptBar::refresh() {
  editor::ScriptOps script(*ops_);
  const std::string element = script.caretElement();
  elementLabel_.set_text(bloc::scriptElementLabel(element));
  // The list returned is a copy, so children can be removed while it is walked. This comes before
  // the early return, so the chips also go when the caret leaves a character paragraph.
  for (Gtk::Widget* old : suggestions_.get_children()) suggestions_.remove(*old);
  if (element != "character") return;
  std::vector<std::string> names;
  for (const auto& entry : planNotes_.state().codexOf("character")) names.push_back(entry.name);
  for (const std::string& cue : bloc::cueSuggestions(names, caretText(*ops_))) {
    auto* button = chip(cue, "script.character." + cue);
    button->signal_clicked().connect([this, cue] {
      // Replaces the whole paragraph, so a name half typed is completed and not doubled.
      editor::ScriptOps(*ops_).replaceCaretParagraphText(platform::toUtf16(cue));
      text_.grab_focus();
    });
    suggestions_.pack_start(*button, Gtk::PACK_SHRINK);
    // Needed for each new chip, as the constructor's show_all ran before it existed.
    button->show();
  }
}

// The bar may be destroyed while the sheet is open. What is needed after the wait is therefore
// copied or bound to locals first, and the bar's own fields are used again only once the flag says
// it still lives.
platform::Task<void> ScriptBar::pick() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window) co_return;
  auto alive = alive_;
  // A share of the ops, so the chosen element can be set even if the bar has gone by then.
  auto ops = ops_;
  auto& editor = editor_;
  SheetOptions options;
  options.key = "script.elements";
  std::function<Gtk::Widget*(SheetCloser<std::string>)> build = [](SheetCloser<std::string> closer) {
    auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    list->set_margin_start(16);
    list->set_margin_end(16);
    list->set_margin_bottom(16);
    for (const auto& choice : bloc::pickableScriptElements()) {
      auto* row = keyed(Gtk::make_managed<Gtk::Button>(choice.label), "script.pick." + choice.element);
      row->get_style_context()->add_class("flat");
      row->signal_clicked().connect([closer, element = choice.element] { closer.close(element); });
      list->pack_start(*row, Gtk::PACK_SHRINK);
    }
    list->show_all();
    return list;
  };
  platform::Task<std::optional<std::string>> picking = showModalSheet<std::string>(*window, options, build);
  // Empty when the sheet is closed without a choice; the paragraph then keeps its element.
  const std::optional<std::string> chosen = co_await picking;
  if (chosen) editor::ScriptOps(*ops).setCaretElement(*chosen);
  // Chosen or not, the editor looks at the paragraphs again.
  if (!*alive) co_return;
  editor.add(bloc::EditorContentChanged());
  text_.grab_focus();
}

KeyboardRow::KeyboardRow(bloc::EditorBloc& editor) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL), editor_(editor) {
  keyed(this, "write.keyboardRow");
  get_style_context()->add_class("write-band");
  // Every key takes an even share of the spare width; cells of one size
  // would make each as wide as the screen's controls at the end together.
  set_homogeneous(false);
  // A key with null markup gets an icon instead of a glyph. The name ends the widget's key, so
  // "italic" becomes "kb.italic".
  struct Key {
    const char* name;
    const char* shows;
    const char* markup;
    const char* label;
  };
  // The order matters: the handlers below find the first three buttons by their position in the
  // row. A key put in among them would shift the actions onto the wrong buttons.
  const Key keys[] = {
      {"italic", "I", "<span font_family='Literata' size='18pt' weight='600' style='italic'>I</span>", "Italic"},
      {"bold", "B", "<span font_family='Literata' size='18pt' weight='800'>B</span>", "Bold"},
      {"sceneBreak", "⁂", "<span font_family='Literata' size='18pt' weight='600'>⁂</span>", "Scene break"},
      {"undo", nullptr, nullptr, "Undo"},
      {"redo", nullptr, nullptr, "Redo"},
  };
  for (const Key& key : keys) {
    auto* button = keyed(Gtk::make_managed<Gtk::Button>(), std::string("kb.") + key.name);
    button->get_style_context()->add_class("flat");
    button->set_size_request(40, 48);
    // A key acts on the text and leaves it the keyboard, so the next key
    // typed lands there (and a style set at a bare caret holds for it);
    // Tab still reaches the key.
    button->set_focus_on_click(false);
    button->set_tooltip_text(key.label);
    button->get_accessible()->set_name(key.label);
    if (key.markup) {
      auto* glyph = Gtk::make_managed<Gtk::Label>();
      glyph->set_markup(key.markup);
      button->add(*glyph);
    } else {
      // Keys without markup can only be undo or redo here; any other name would land in redo_ and
      // replace it.
      const bool undo = std::string(key.name) == "undo";
      button->set_image(
          *Gtk::make_managed<Gtk::Image>(undo ? "edit-undo-symbolic" : "edit-redo-symbolic", Gtk::ICON_SIZE_BUTTON));
      (undo ? undo_ : redo_) = button;
    }
    pack_start(*button, Gtk::PACK_EXPAND_WIDGET);
  }
  // Wraps an action so that the ops are looked up at each click and not when the row is built.
  // Without ops the click does nothing.
  const auto withOps = [this](auto action) {
    return [this, action] {
      if (const auto& ops = editor_.state().ops) action(*ops);
    };
  };
  static_cast<Gtk::Button*>(get_children()[0])->signal_clicked().connect(withOps([](editor::EditorOps& ops) {
    ops.toggleStyle(editor_kit::styles::italics());
  }));
  static_cast<Gtk::Button*>(get_children()[1])->signal_clicked().connect(withOps([](editor::EditorOps& ops) {
    ops.toggleStyle(editor_kit::styles::bold());
  }));
  static_cast<Gtk::Button*>(get_children()[2])->signal_clicked().connect(withOps([](editor::EditorOps& ops) {
    ops.insertSceneBreak();
  }));
  // Undo and redo go through the bloc, unlike the three keys above, which act on the ops directly.
  undo_->signal_clicked().connect([this] { editor_.undo(); });
  redo_->signal_clicked().connect([this] { editor_.redo(); });
  // The screen's controls line up at the row's end in the order added.
  end_.set_halign(Gtk::ALIGN_END);
  pack_start(end_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  states_ = editor_.stream().listen([this](const bloc::EditorState& state) { onState(state); });
  // Sets both keys once from the current state, so they are right before the first change arrives.
  // It needs undo_ and redo_, which the loop above fills.
  onState(editor_.state());
}

void KeyboardRow::onState(const bloc::EditorState& state) {
  undo_->set_sensitive(state.canUndo);
  redo_->set_sensitive(state.canRedo);
}

}  // namespace tavro::ui::write
