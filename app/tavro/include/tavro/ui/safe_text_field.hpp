#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <functional>
#include <optional>
#include <string>

// The text inputs of the application's own screens, every one made here:
// each is in the accessibility tree, named by its label, so a screen reader
// finds it and says where the keyboard is; an obscured one shows assistive
// tools only its bullets.
namespace tavro::ui {

struct TextFieldDecoration {
  std::string label;  // shown above the field; none when empty
  std::string hint;   // shown in the empty field
};

struct SafeTextFieldOptions {
  bool autofocus = false;  // takes the keyboard each time it shows
  bool autocorrect = true;
  bool enableSuggestions = true;
  bool obscureText = false;  // shows "•" for each character
  int maxLines = 1;          // more than one makes a multi-line field
  std::optional<int> minLines;
  bool capitalizeSentences = false;
};

// One field: a single-line entry, or a scrolling text view of several lines.
// The key goes on the input itself.
class SafeTextField : public Gtk::Box {
 public:
  SafeTextField(const TextFieldDecoration& decoration, const std::string& key, const SafeTextFieldOptions& options);

  std::string text() const;
  void setText(const std::string& text);
  void selectAll();
  void placeCaretAtEnd();
  bool multiline() const { return textView_ != nullptr; }
  // The widget that takes the keyboard.
  Gtk::Widget& input();

  sigc::signal<void(const std::string&)>& signalChanged() { return changed_; }
  // Enter in a one-line field; a multi-line field takes Enter as a new line.
  sigc::signal<void(const std::string&)>& signalSubmitted() { return submitted_; }

 private:
  void takeFocusIfShown();

  Gtk::Entry* entry_ = nullptr;
  Gtk::TextView* textView_ = nullptr;
  sigc::signal<void(const std::string&)> changed_;
  sigc::signal<void(const std::string&)> submitted_;
};

// A managed field; the form variant starts with a value and reports changes.
SafeTextField* safeTextField(const TextFieldDecoration& decoration, const std::string& key,
                             const SafeTextFieldOptions& options = {});
SafeTextField* safeTextFormField(const TextFieldDecoration& decoration, const std::string& initialValue,
                                 const std::string& key, std::function<void(const std::string&)> onChanged,
                                 int maxLines = 1, std::optional<int> minLines = std::nullopt);

}  // namespace tavro::ui
