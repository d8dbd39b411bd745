#include "tavro/ui/write/keyboard_more.hpp"

#include "tavro/ui/write/speaker_sheet.hpp"
#include "tavro/ui/write/widget_watch.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/image.h>

#include <memory>

namespace tavro::ui::write {

std::vector<MenuEntry> keyboardMoreEntries(const services::AppSettings& settings, bool script, bool aiProvided) {
  std::vector<MenuEntry> entries;
  if (aiProvided && settings.aiMode != services::AiMode::off) entries.push_back({"kb.suggest", "Suggest…", ""});
  if (settings.speakerColours && !script) entries.push_back({"kb.speaker", "Speaker…", ""});
  return entries;
}

namespace {

platform::Task<void> openKeyboardMore(Gtk::Button& button, KeyboardMoreLinks links) {
  auto watch = std::make_shared<WidgetWatch>(button);
  std::vector<MenuEntry> entries =
      keyboardMoreEntries(links.settings.state(), links.editor.state().isScript, links.ai != nullptr);
  if (entries.empty()) co_return;
  platform::Task<std::optional<std::string>> choosing =
      showKeyedMenu(button, std::move(entries), MenuPlacement::atWidget());
  const std::optional<std::string> chosen = co_await choosing;
  if (!chosen || !watch->shown()) co_return;
  if (*chosen == "kb.speaker") {
    platform::Task<void> tagging = showSpeakerSheet(button, links.editor, links.planNotes);
    co_await tagging;
  } else if (*chosen == "kb.suggest" && links.ai) {
    links.ai->start(bloc::AiStart{});
  }
}

}  // namespace

Gtk::Button* keyboardMoreButton(KeyboardMoreLinks links) {
  auto* button = platform::ui::keyed(Gtk::make_managed<Gtk::Button>(), "kb.more");
  button->set_image(*Gtk::make_managed<Gtk::Image>("view-more-symbolic", Gtk::ICON_SIZE_BUTTON));
  button->set_tooltip_text("More");
  // Told apart from the header's More, which acts on the document: this one
  // offers what acts on the text at the caret.
  button->get_accessible()->set_name("More for the text");
  button->get_style_context()->add_class("flat");
  button->signal_clicked().connect([button, links] { platform::detach(openKeyboardMore(*button, links)); });
  button->show_all();
  return button;
}

}  // namespace tavro::ui::write
