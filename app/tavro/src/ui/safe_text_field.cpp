/*
 * Puts a one-line entry or a scrolled multi-line text view behind one set of calls. The
 * constructor chooses by maxLines and sets either entry_ or textView_; the other methods test
 * entry_ and otherwise use textView_. Edits in either control come out through changed_, and Enter
 * in the entry through submitted_. The free functions make managed fields, one of them with a
 * starting value and a change callback.
 */
#include "tavro/ui/safe_text_field.hpp"

#include "tavro_platform/ui/keyed.hpp"
#include "tavro_platform/ui/line_wrap.hpp"

#include <atkmm/object.h>
#include <glibmm/main.h>

namespace tavro::ui {

namespace {
// Measures sample text in the widget's font at the time of the call; a later change of font does
// not update the heights set from it.
int lineHeight(Gtk::Widget& widget) {
  auto layout = widget.create_pango_layout("Xg");
  int width = 0, height = 0;
  layout->get_pixel_size(width, height);
  return height;
}
}  // namespace

SafeTextField::SafeTextField(const TextFieldDecoration& decoration, const std::string& key,
                             const SafeTextFieldOptions& options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4) {
  Gtk::Label* label = nullptr;
  if (!decoration.label.empty()) {
    label = Gtk::make_managed<Gtk::Label>(decoration.label);
    label->set_xalign(0);
    label->get_style_context()->add_class("muted");
    pack_start(*label, Gtk::PACK_SHRINK);
  }
  Gtk::InputHints hints = Gtk::INPUT_HINT_NONE;
  hints |= options.autocorrect ? Gtk::INPUT_HINT_SPELLCHECK : Gtk::INPUT_HINT_NO_SPELLCHECK;
  if (options.enableSuggestions) hints |= Gtk::INPUT_HINT_WORD_COMPLETION;
  if (options.capitalizeSentences) hints |= Gtk::INPUT_HINT_UPPERCASE_SENTENCES;

  if (options.maxLines <= 1) {
    entry_ = platform::ui::keyed(Gtk::make_managed<Gtk::Entry>(), key);
    entry_->set_placeholder_text(decoration.hint);
    entry_->set_input_hints(hints);
    if (options.obscureText) {
      entry_->set_visibility(false);
      entry_->set_invisible_char(U'•');
    }
    entry_->signal_changed().connect([this] { changed_.emit(text()); });
    entry_->signal_activate().connect([this] { submitted_.emit(text()); });
    pack_start(*entry_, Gtk::PACK_SHRINK);
  } else {
    textView_ = platform::ui::keyed(Gtk::make_managed<platform::ui::ParagraphTextView>(), key);
    textView_->set_input_hints(hints);
    // Tab moves on to the next control, as it does from a one-line field.
    textView_->set_accepts_tab(false);
    textView_->get_buffer()->signal_changed().connect([this] { changed_.emit(text()); });
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    int line = lineHeight(*textView_);
    // Heights are line counts times the line height: at 20 pixels a line, minLines 5 and maxLines
    // 12 give 100 to 240 pixels, and longer text scrolls. An unset minLines counts as 1.
    scroller->set_min_content_height(line * options.minLines.value_or(1));
    scroller->set_max_content_height(line * options.maxLines);
    scroller->set_propagate_natural_height(true);
    scroller->add(*textView_);
    pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  }
  // A screen reader finds the field by its label and says it on focus; an
  // obscured entry shows it only its bullets.
  if (label) {
    label->set_mnemonic_widget(input());
    input().get_accessible()->set_name(decoration.label);
  }
  if (options.autofocus) {
    // A page shown by a stack that held the keyboard has it moved on into
    // the page by the stack, past a field that took it as it was mapped; so
    // the field takes it again before the next event is handled.
    input().signal_map().connect([this] {
      input().grab_focus();
      // The slot made by mem_fun is emptied if the field is destroyed before the idle call, as
      // widgets are sigc::trackable; a lambda holding this would not be.
      Glib::signal_idle().connect_once(sigc::mem_fun(*this, &SafeTextField::takeFocusIfShown), Glib::PRIORITY_HIGH);
    });
  }
  show_all();
}

std::string SafeTextField::text() const {
  if (entry_) return entry_->get_text();
  return textView_->get_buffer()->get_text();
}

// Changes the control's own text, so listeners on changed_ hear of it as they do of typing.
void SafeTextField::setText(const std::string& text) {
  if (entry_) {
    entry_->set_text(text);
  } else {
    textView_->get_buffer()->set_text(text);
  }
}

void SafeTextField::selectAll() {
  if (entry_) {
    entry_->select_region(0, -1);
  } else {
    auto buffer = textView_->get_buffer();
    buffer->select_range(buffer->begin(), buffer->end());
  }
}

void SafeTextField::placeCaretAtEnd() {
  if (entry_) {
    // A position of -1 means the end, so this leaves an empty selection there.
    entry_->select_region(-1, -1);
    entry_->set_position(-1);
  } else {
    auto buffer = textView_->get_buffer();
    buffer->place_cursor(buffer->end());
  }
}

// The field may have been hidden before the idle call, hence the mapped test. A field that has the
// focus is left alone, since grabbing it again could select an entry's whole text and undo a caret
// placed meanwhile.
void SafeTextField::takeFocusIfShown() {
  if (input().get_mapped() && !input().is_focus()) input().grab_focus();
}

Gtk::Widget& SafeTextField::input() {
  if (entry_) return *entry_;
  return *textView_;
}

SafeTextField* safeTextField(const TextFieldDecoration& decoration, const std::string& key,
                             const SafeTextFieldOptions& options) {
  return Gtk::make_managed<SafeTextField>(decoration, key, options);
}

SafeTextField* safeTextFormField(const TextFieldDecoration& decoration, const std::string& initialValue,
                                 const std::string& key, std::function<void(const std::string&)> onChanged,
                                 int maxLines, std::optional<int> minLines) {
  SafeTextFieldOptions options;
  options.maxLines = maxLines;
  options.minLines = minLines;
  auto* field = safeTextField(decoration, key, options);
  // Set before the callback is connected, so the starting value is not reported as an edit.
  field->setText(initialValue);
  if (onChanged) field->signalChanged().connect(std::move(onChanged));
  return field;
}

}  // namespace tavro::ui
