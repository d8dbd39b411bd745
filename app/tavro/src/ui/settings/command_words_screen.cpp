/*
 * Lets the author change the spoken prefix, the words for each command and the words for each
 * shortcut. The screen works on its own grammar config, config_: a row opens a prompt, the answer
 * makes a changed copy, and store() takes that copy over, redraws the rows and saves it as JSON.
 * Reset goes the other way, clearing the saved value first and then rebuilding config_ from the
 * settings. A cancelled or empty answer changes nothing.
 */
#include "tavro/ui/settings/command_words_screen.hpp"

#include "tavro/app/grammar_config.hpp"
#include "tavro/ui/page_title_bar.hpp"
#include "tavro/ui/prompt_text.hpp"
#include "tavro/ui/settings/settings_rows.hpp"

#include <tavro/bloc/settings/settings_edits.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_platform/ui/keyboard_place.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <nlohmann/json.hpp>

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/window.h>

namespace tavro::ui::settings {

using platform::ui::keyed;
using voice::CommandKind;
using voice::ShortcutKind;

namespace {

// Rows follow this order, and a shortcut left out here gets no row on this screen.
constexpr std::array<ShortcutKind, 4> kShortcuts{ShortcutKind::scratchThat, ShortcutKind::deleteThat,
                                                 ShortcutKind::newParagraph, ShortcutKind::newLine};

// Two phrases "a" and "b" give "a, b", the form the prompts start with; no phrases give an empty
// text.
std::string joinedWords(const voice::Phrases& phrases) {
  std::string text;
  for (const auto& phrase : phrases) text += (text.empty() ? "" : ", ") + platform::toUtf8(phrase);
  return text;
}

voice::Phrases phrasesOf(const std::vector<std::string>& words) {
  voice::Phrases phrases;
  for (const std::string& word : words) phrases.push_back(platform::toUtf16(word));
  return phrases;
}

}  // namespace

CommandWordsScreen::CommandWordsScreen(bloc::SettingsCubit& settings, platform::ui::Router& router)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), settings_(settings), config_(app::grammarConfigFrom(settings.state())) {
  platform::ui::setKey(*this, "commandWords.screen");
  get_style_context()->add_class("tavro-page");
  auto* bar = static_cast<Gtk::Box*>(pageTitleBar("Command words", &router));
  platform::ui::setKeyboardPlace(list_);
  auto* resetButton = keyed(Gtk::make_managed<Gtk::Button>("Reset"), "commandWords.reset");
  resetButton->signal_clicked().connect([this] { platform::detach(reset()); });
  bar->pack_end(*resetButton, Gtk::PACK_SHRINK);
  pack_start(*bar, Gtk::PACK_SHRINK);
  list_.set_margin_start(24);
  list_.set_margin_end(24);
  list_.set_margin_top(12);
  list_.set_margin_bottom(24);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(list_);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  redraw();
  show_all();
}

void CommandWordsScreen::redraw() {
  for (Gtk::Widget* child : list_.get_children()) list_.remove(*child);
  auto prefix = buttonRow(
      "commandWords.prefix", "Prefix", platform::toUtf8(config_.prefix()), false,
      [this] { platform::detach(editPrefix()); }, "");
  // buttonRow() must give the button a Gtk::Box child, as the cast is unchecked.
  static_cast<Gtk::Box*>(prefix.button->get_child())
      ->pack_end(*Gtk::make_managed<Gtk::Image>("document-edit-symbolic", Gtk::ICON_SIZE_BUTTON), Gtk::PACK_SHRINK);
  list_.pack_start(*prefix.button, Gtk::PACK_SHRINK);
  list_.pack_start(*mutedText("Separate synonyms with commas. {words} in braces are what you say there."),
                   Gtk::PACK_SHRINK);
  // Walking the enum by number needs CommandKind to run from 0 to kCommandKindCount - 1 without
  // gaps.
  for (std::size_t i = 0; i < voice::kCommandKindCount; ++i) {
    const auto kind = static_cast<CommandKind>(i);
    // With AI off these rows are only left out; nothing here takes their words from config_.
    if (voice::isAiCommand(kind) && !config_.aiEnabled()) continue;
    const std::string name(voice::commandKindName(kind));
    list_.pack_start(*buttonRow("commandWords." + name, bloc::kindLabel(name), joinedWords(config_.commandWords(kind)),
                                false, [this, kind] { platform::detach(editCommand(kind)); })
                          .button,
                     Gtk::PACK_SHRINK);
  }
  list_.pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  for (ShortcutKind kind : kShortcuts) {
    const std::string name(voice::shortcutKindName(kind));
    list_.pack_start(*buttonRow("commandWords.shortcut." + name, "Shortcut: " + bloc::kindLabel(name),
                                joinedWords(config_.shortcutWords(kind)), false,
                                [this, kind] { platform::detach(editShortcut(kind)); })
                          .button,
                     Gtk::PACK_SHRINK);
  }
  list_.show_all();
}

platform::Task<void> CommandWordsScreen::editPrefix() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window) co_return;
  PromptOptions options;
  options.initial = platform::toUtf8(config_.prefix());
  // The screen may be gone when the prompt is answered. This copy of the flag stays readable then,
  // and after the wait config_ is used only once it has been checked.
  auto alive = alive_;
  auto asking = promptText(*window, "Prefix", "Say this before a command", "Save", options);
  const std::optional<std::string> answer = co_await asking;
  if (!answer || !*alive) co_return;
  // Stored in lower case, so "Hello" is kept as "hello". The conversion works on UTF-16, hence the
  // way there and back.
  const std::string lower = platform::toUtf8(platform::toLowerCase(platform::toUtf16(*answer)));
  if (lower.empty()) co_return;
  const std::optional<std::u16string> prefix = platform::toUtf16(lower);
  auto storing = store(config_.copyWith(prefix));
  co_await storing;
}

platform::Task<void> CommandWordsScreen::editCommand(CommandKind kind) {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window) co_return;
  PromptOptions options;
  options.initial = joinedWords(config_.commandWords(kind));
  auto alive = alive_;
  auto asking = promptText(*window, bloc::kindLabel(voice::commandKindName(kind)), "Words", "Save", options);
  const std::optional<std::string> answer = co_await asking;
  if (!answer || !*alive) co_return;
  // An answer that yields no words is dropped, so a command cannot be emptied here; the old words
  // stay.
  const auto words = bloc::commaSeparatedWords(*answer);
  if (words.empty()) co_return;
  const voice::CommandWords changed{{kind, phrasesOf(words)}};
  // The prefix place is nullopt and changed holds just this kind.
  auto storing = store(config_.copyWith(std::nullopt, changed));
  co_await storing;
}

platform::Task<void> CommandWordsScreen::editShortcut(ShortcutKind kind) {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window) co_return;
  PromptOptions options;
  options.initial = joinedWords(config_.shortcutWords(kind));
  auto alive = alive_;
  auto asking =
      promptText(*window, bloc::kindLabel(voice::shortcutKindName(kind)), "Words (whole utterance)", "Save", options);
  const std::optional<std::string> answer = co_await asking;
  if (!answer || !*alive) co_return;
  const auto words = bloc::commaSeparatedWords(*answer);
  if (words.empty()) co_return;
  const voice::ShortcutWords changed{{kind, phrasesOf(words)}};
  // The empty braces stand in the place of the command words, so only shortcut words are passed.
  auto storing = store(config_.copyWith(std::nullopt, {}, changed));
  co_await storing;
}

// Redraws before saving, so the new words show at once. The JSON is made from config_, since
// config has been moved from. After the wait no member is used, so no alive check is needed here.
platform::Task<void> CommandWordsScreen::store(voice::GrammarConfig config) {
  config_ = std::move(config);
  redraw();
  const std::optional<std::string> json = config_.toJson().dump();
  auto saving = settings_.setGrammarConfigJson(json);
  co_await saving;
}

platform::Task<void> CommandWordsScreen::reset() {
  auto alive = alive_;
  // The order matters: grammarConfigFrom() must read the settings after the saved JSON is cleared,
  // or it would bring the old words back.
  auto removing = settings_.setGrammarConfigJson(std::nullopt);
  co_await removing;
  if (!*alive) co_return;
  config_ = app::grammarConfigFrom(settings_.state());
  redraw();
}

}  // namespace tavro::ui::settings
