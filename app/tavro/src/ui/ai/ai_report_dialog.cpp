/*
 * Asks what was wrong with an AI result and passes the answer to a reporter. showAiReportDialog
 * builds the dialog and waits on a completer: cancelling completes it with no value, while sending
 * runs sendReport, which completes it with whether the report went through. The dialog, the chosen
 * type and the sending flag live in one shared state, held by the coroutines and only weakly by
 * the signal handlers. A snack bar then tells the outcome, if there is one.
 */
#include "tavro/ui/ai/ai_report_dialog.hpp"

#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <optional>

namespace tavro::ui {

using platform::ui::keyed;
using tavro::ai::ReportType;

namespace {

struct ReportChoice {
  const char* key;
  const char* label;
  ReportType type;
};
constexpr ReportChoice kReportChoices[] = {
    {"ai.report.offensive", "Offensive or harmful", ReportType::offensiveContent},
    {"ai.report.bug", "Wrong or broken", ReportType::bug},
    {"ai.report.other", "Something else", ReportType::feedback},
};

// For "  bad \n" the first kept character is at 2 and the last at 4, so 3 characters are taken. A
// note of nothing but whitespace becomes empty.
std::string trimmedNote(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The dialog's own state; the report it sent may finish after it is gone,
// and its answer is then dropped.
struct ReportDialogState {
  std::unique_ptr<Gtk::Dialog> dialog;
  ReportType type = ReportType::offensiveContent;
  bool sending = false;
  platform::Completer<std::optional<bool>> closed;

  // The first call wins: it moves the dialog out, so a later one returns at once and the completer
  // is completed a single time. This happens when the author cancels while a report is still under
  // way and sendReport closes afterwards.
  void close(std::optional<bool> outcome) {
    if (!dialog) return;
    dialog->hide();
    // The dialog goes after the signal that closes it has run.
    Glib::signal_idle().connect_once([gone = std::shared_ptr<Gtk::Dialog>(std::move(dialog))] {});
    closed.complete(outcome);
  }
};

// The arguments are taken by value because the coroutine goes on after the response handler that
// started it has returned. An exception from the reporter counts as a report not sent, so the
// dialog closes either way.
platform::Task<void> sendReport(std::shared_ptr<ReportDialogState> state,
                                std::shared_ptr<tavro::ai::AiReporter> reporter, std::string request,
                                std::string note) {
  bool sent = false;
  try {
    platform::Task<bool> reporting = reporter->report(std::move(request), std::move(note), state->type);
    sent = co_await reporting;
  } catch (...) {
    sent = false;
  }
  state->close(sent);
}

}  // namespace

platform::Task<void> showAiReportDialog(Gtk::Window& parent, std::shared_ptr<tavro::ai::AiReporter> reporter,
                                        platform::ui::Messenger* messenger, std::string request) {
  auto state = std::make_shared<ReportDialogState>();
  state->dialog = std::make_unique<Gtk::Dialog>("Report this AI result", parent, true);
  Gtk::Dialog& dialog = *state->dialog;
  platform::ui::setKey(dialog, "ai.report");

  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  content->set_border_width(16);
  Gtk::RadioButton::Group group;
  for (const ReportChoice& choice : kReportChoices) {
    auto* radio = keyed(Gtk::make_managed<Gtk::RadioButton>(group, choice.label), choice.key);
    radio->set_active(choice.type == state->type);
    // The signal fires for the button going off as well as the one going on, and only the latter
    // sets the type. A strong pointer here would make a cycle, as the state owns the dialog and
    // the dialog its buttons.
    radio->signal_toggled().connect([radio, weak = std::weak_ptr<ReportDialogState>(state), type = choice.type] {
      if (auto living = weak.lock(); living && radio->get_active()) living->type = type;
    });
    content->pack_start(*radio, Gtk::PACK_SHRINK);
  }
  auto* note = keyed(Gtk::make_managed<Gtk::TextView>(), "ai.report.text");
  note->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  note->set_accepts_tab(false);  // Tab moves on to the buttons
  note->set_tooltip_text("What was wrong? (optional)");
  platform::ui::setAccessibleName(*note, "What was wrong? (optional)");
  auto* noteFrame = Gtk::make_managed<Gtk::ScrolledWindow>();
  noteFrame->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  noteFrame->set_shadow_type(Gtk::SHADOW_IN);
  noteFrame->set_min_content_height(48);
  noteFrame->set_max_content_height(72);
  noteFrame->add(*note);
  auto* hint = Gtk::make_managed<Gtk::Label>("What was wrong? (optional)");
  hint->set_xalign(0);
  hint->get_style_context()->add_class("muted");
  content->pack_start(*hint, Gtk::PACK_SHRINK);
  content->pack_start(*noteFrame, Gtk::PACK_SHRINK);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_propagate_natural_height(true);
  scroller->add(*content);
  dialog.get_content_area()->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);

  Gtk::Button* cancel = dialog.add_button("Cancel", Gtk::RESPONSE_CANCEL);
  platform::ui::setKey(*cancel, "ai.report.cancel");
  Gtk::Button* send = dialog.add_button("Send report", Gtk::RESPONSE_OK);
  platform::ui::setKey(*send, "ai.report.send");
  send->get_style_context()->add_class("filled");
  dialog.signal_response().connect(
      [weak = std::weak_ptr<ReportDialogState>(state), send, note, reporter, request](int response) {
        auto living = weak.lock();
        if (!living) return;
        // Closing the window or pressing Escape arrives here too, and counts as Cancel.
        if (response != Gtk::RESPONSE_OK) {
          living->close(std::nullopt);
          return;
        }
        // Guards against a second report while the first is on its way. Cancel stays usable in the
        // meantime.
        if (living->sending) return;
        living->sending = true;
        send->set_sensitive(false);
        platform::detach(sendReport(living, reporter, request, trimmedNote(note->get_buffer()->get_text())));
      });
  dialog.show_all();

  platform::Task<std::optional<bool>> closing = state->closed.task();
  const std::optional<bool> outcome = co_await closing;
  // No value means the author cancelled, which needs no message; false still gets one.
  if (!outcome || !messenger || !messenger->hasHost()) co_return;
  platform::ui::SnackBar told(*outcome ? "Thanks, reported." : "Couldn't send the report. Try again later.");
  told.key = "ai.reported";
  messenger->show(std::move(told));
}

}  // namespace tavro::ui
