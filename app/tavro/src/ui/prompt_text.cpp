/*
 * Asks for one piece of text in a modal dialog and gives the answer through a task. promptText()
 * makes the dialog, takes its task and shows it; a button, Enter or closing the window arrives as
 * a response and goes through finish(), which settles the task and then has the dialog freed. The
 * result is empty after a cancel and holds the trimmed text after OK.
 */
#include "tavro/ui/prompt_text.hpp"

#include "tavro/ui/safe_text_field.hpp"
#include "tavro_platform/async/completer.hpp"
#include "tavro_platform/ui/keyboard_place.hpp"
#include "tavro_platform/ui/keyed.hpp"

#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/window.h>

namespace tavro::ui {

using platform::ui::keyed;

std::string trimText(const std::string& text) {
  // Blanks and line breaks, also the no-break and other Unicode spaces.
  Glib::ustring value(text);
  // U+FEFF is a format character in Unicode, not a space, so g_unichar_isspace() does not catch
  // it.
  auto isBlank = [](gunichar c) { return g_unichar_isspace(c) || c == 0x00A0 || c == 0xFEFF; };
  auto start = value.begin();
  while (start != value.end() && isBlank(*start)) ++start;
  auto end = value.end();
  // Steps back just while end is past start, so blank text, where the two already meet, gives an
  // empty string.
  while (end != start) {
    auto before = end;
    --before;
    if (!isBlank(*before)) break;
    end = before;
  }
  return Glib::ustring(start, end).raw();
}

namespace {

constexpr int kFieldToActions = 16;

// Frees itself after finish(), so it must be made with new and must not be deleted elsewhere.
class PromptDialog : public Gtk::Dialog {
 public:
  PromptDialog(Gtk::Window& parent, const std::string& title, const std::string& label, const std::string& actionLabel,
               const PromptOptions& options)
      : Gtk::Dialog(title, parent, true), allowEmpty_(options.allowEmpty), opener_(parent) {
    set_default_size(420, -1);
    SafeTextFieldOptions fieldOptions;
    fieldOptions.autofocus = true;
    fieldOptions.capitalizeSentences = true;
    if (options.multiline) {
      fieldOptions.maxLines = 12;
      fieldOptions.minLines = 5;
    }
    field_ = safeTextField(TextFieldDecoration{label, options.hint}, "prompt.field", fieldOptions);
    field_->setText(options.initial);
    field_->set_margin_start(16);
    field_->set_margin_end(16);
    field_->set_margin_top(8);
    // The actions stand clear of the field, as a row of their own.
    field_->set_margin_bottom(kFieldToActions);
    get_content_area()->pack_start(*field_, Gtk::PACK_EXPAND_WIDGET);

    auto* cancel = keyed(add_button("Cancel", Gtk::RESPONSE_CANCEL), "prompt.cancel");
    cancel->get_style_context()->add_class("flat");
    ok_ = keyed(add_button(actionLabel, Gtk::RESPONSE_OK), "prompt.ok");
    ok_->get_style_context()->add_class("filled");
    // The buttons line up with the field, clear of the window's edges.
    if (Gtk::Widget* buttons = ok_->get_parent()) {
      buttons->set_margin_start(16);
      buttons->set_margin_end(16);
      buttons->set_margin_bottom(16);
    }
    // Sets the button for the initial text, which was put in before the change signal is
    // connected.
    updateOk();

    field_->signalChanged().connect([this](const std::string&) { updateOk(); });
    if (!field_->multiline()) {
      // Enter closes only with some text, even when the button allows none.
      field_->signalSubmitted().connect([this](const std::string& text) {
        if (!trimText(text).empty()) response(Gtk::RESPONSE_OK);
      });
    }
    // Connected after the field's own map handler, so it runs once that one has taken the focus. A
    // GTK entry selects its text when it grabs the focus, and this then sets the selection or
    // caret that was asked for.
    field_->input().signal_map().connect([this, selectAll = options.selectAll && !options.initial.empty()] {
      if (selectAll) {
        field_->selectAll();
      } else {
        field_->placeCaretAtEnd();
      }
    });
    signal_response().connect([this](int response) { finish(response); });
  }

  platform::Task<std::optional<std::string>> result() { return closed_.task(); }

 private:
  void updateOk() { ok_->set_sensitive(allowEmpty_ || !trimText(field_->text()).empty()); }

  void finish(int response) {
    // A second response would settle the task twice and post a second delete.
    if (closed_.isSettled()) return;
    if (response == Gtk::RESPONSE_OK) {
      // With allowEmpty a blank answer is an empty string, which a caller can tell from the empty
      // optional of a cancel.
      closed_.complete(std::optional<std::string>(trimText(field_->text())));
    } else {
      closed_.complete(std::optional<std::string>());
    }
    hide();
    opener_.giveKeyboardBackInWindow();
    // The dialog is freed once the signal that closed it has finished.
    platform::postToLoop([this] { delete this; });
  }

  bool allowEmpty_;
  SafeTextField* field_ = nullptr;
  Gtk::Button* ok_ = nullptr;
  platform::ui::Opener opener_;
  platform::Completer<std::optional<std::string>> closed_;
};

}  // namespace

platform::Task<std::optional<std::string>> promptText(Gtk::Window& parent, const std::string& title,
                                                      const std::string& label, const std::string& actionLabel,
                                                      PromptOptions options) {
  auto* dialog = new PromptDialog(parent, title, label, actionLabel, options);
  // Taken before the dialog is shown, so no response can have freed it yet.
  auto result = dialog->result();
  dialog->show_all();
  return result;
}

}  // namespace tavro::ui
