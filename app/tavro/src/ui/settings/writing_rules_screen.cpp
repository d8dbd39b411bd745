/*
 * Edits five lists of writing rules as plain text, one item per line, and stores them through a
 * repository. The constructor builds the widgets, leaves the fields hidden behind a spinner and
 * starts load(), which passes its result to fill(); a confirmed reset() ends in fill() too, so
 * both leave the screen in the same state. loaded_ and dirty_ decide which buttons show and
 * whether a changed field counts as an edit. The coroutines look at a shared alive flag after
 * waiting, because the screen may be gone by then.
 */
#include "tavro/ui/settings/writing_rules_screen.hpp"

#include "tavro/ui/page_title_bar.hpp"
#include "tavro/ui/settings/leave_guard.hpp"
#include "tavro/ui/settings/settings_rows.hpp"
#include "tavro/ui/shared/confirm_dialog.hpp"

#include <tavro/bloc/settings/settings_edits.hpp>
#include <tavro_platform/ui/keyboard_place.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

namespace tavro::ui::settings {

using platform::ui::keyed;

namespace {

struct Section {
  const char* key;
  const char* heading;
  const char* description;
  int lines;
};
// The order is a contract: entry i describes fields_[i], and fill() and save() address the same
// positions by number. Moving an entry here without changing both would put rules under the wrong
// heading.
constexpr std::array<Section, 5> kSections{{
    {"common", "Rules", "For every model.", 8},
    {"banned", "Phrases to avoid", "The model is told never to use these, and suggestions that do are flagged.", 8},
    {"claude", "Extra rules for Claude models", "Added for Claude (Opus, Sonnet, Haiku).", 4},
    {"gpt", "Extra rules for GPT models", "Added for OpenAI models.", 4},
    {"other", "Extra rules for other models", "DeepSeek, local models and the rest.", 4},
}};

// The separator goes in before an item once there is text, so "a" and "b" give "a\nb" with no
// newline at the end, and an empty list gives an empty field.
std::string joinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

// The first family with this name wins. A family that is absent gives an empty list, so its field
// is simply blank.
std::vector<std::string> familyRules(const ai::Humaniser& rules, const std::string& family) {
  for (const auto& [name, list] : rules.families) {
    if (name == family) return list;
  }
  return {};
}

}  // namespace

WritingRulesScreen::WritingRulesScreen(data::WritingRulesRepository& rules, platform::ui::Router& router,
                                       platform::ui::Messenger& messenger)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), rules_(rules), messenger_(messenger) {
  platform::ui::setKey(*this, "rules.screen");
  get_style_context()->add_class("tavro-page");
  auto* bar = static_cast<Gtk::Box*>(pageTitleBar("Writing rules", &router));
  platform::ui::setKeyboardPlace(content_);
  save_ = keyed(Gtk::make_managed<Gtk::Button>("✓ Save"), "rules.save");
  save_->get_style_context()->add_class("filled");
  save_->signal_clicked().connect([this] { platform::detach(save()); });
  reset_ = keyed(Gtk::make_managed<Gtk::Button>("Use defaults"), "rules.reset");
  reset_->signal_clicked().connect([this] { platform::detach(reset()); });
  bar->pack_end(*save_, Gtk::PACK_SHRINK);
  bar->pack_end(*reset_, Gtk::PACK_SHRINK);
  // Keeps the show_all() below from revealing the buttons; showState() alone decides when they
  // appear.
  save_->set_no_show_all(true);
  reset_->set_no_show_all(true);
  pack_start(*bar, Gtk::PACK_SHRINK);

  content_.pack_start(*mutedText("Sent with every request that writes or rewrites prose, so suggestions sound like "
                                 "you and not like a machine. One item per line."),
                      Gtk::PACK_SHRINK);
  for (std::size_t i = 0; i < kSections.size(); ++i) {
    content_.pack_start(*sectionHeading(kSections[i].heading), Gtk::PACK_SHRINK);
    content_.pack_start(*mutedText(kSections[i].description), Gtk::PACK_SHRINK);
    Gtk::TextView& field = fields_[i];
    keyed(&field, std::string("rules.") + kSections[i].key);
    field.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    field.set_accepts_tab(false);  // Tab moves on to the next section
    // A minimum height of 22 pixels per line: 8 lines ask for 176, 4 lines for 88. The width is
    // left to the layout.
    field.set_size_request(-1, kSections[i].lines * 22);
    field.get_accessible()->set_name(kSections[i].heading);
    // Buffers also report changes while fill() sets their text, hence the test of loaded_. Once
    // dirty_ is set, further typing needs no refresh of the buttons.
    field.get_buffer()->signal_changed().connect([this] {
      if (loaded_ && !dirty_) {
        dirty_ = true;
        showState();
      }
    });
    content_.pack_start(field, Gtk::PACK_SHRINK);
  }
  content_.set_margin_start(24);
  content_.set_margin_end(24);
  content_.set_margin_top(12);
  content_.set_margin_bottom(72);
  // The fields stay out of sight until fill() lifts this, so nobody types into a field that
  // loading would then overwrite.
  content_.set_no_show_all(true);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->pack_start(spinner_, Gtk::PACK_SHRINK);
  column->pack_start(content_, Gtk::PACK_SHRINK);
  scroller->add(*column);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  // The guard gets one callback that reads dirty_ and one that clears it, so it works on the live
  // flag and not on a copy.
  guardUnsavedChanges(
      *this, router, [this] { return dirty_; }, [this] { dirty_ = false; });
  spinner_.start();
  show_all();
  platform::detach(load());
}

platform::Task<void> WritingRulesScreen::load() {
  // The copy lives in the coroutine's own frame, so it can still be read after the screen is
  // destroyed; members must not be touched until it has been checked.
  auto alive = alive_;
  auto loading = rules_.load();
  const ai::Humaniser rules = co_await loading;
  if (*alive) fill(rules);
}

void WritingRulesScreen::fill(const ai::Humaniser& rules) {
  loaded_ = false;  // filling is no edit
  const std::array<std::vector<std::string>, 5> lists{rules.common, rules.banned, familyRules(rules, "claude"),
                                                      familyRules(rules, "gpt"), familyRules(rules, "other")};
  for (std::size_t i = 0; i < lists.size(); ++i) fields_[i].get_buffer()->set_text(joinedLines(lists[i]));
  // No field shows the version, so it is kept here for save() to send back with the edited rules.
  version_ = rules.version;
  loaded_ = true;
  dirty_ = false;
  spinner_.stop();
  spinner_.hide();
  content_.set_no_show_all(false);
  content_.show_all();
  showState();
}

void WritingRulesScreen::showState() {
  save_->set_visible(dirty_);
  // Asked again on every refresh, because saving or resetting can change whether the stored rules
  // are custom.
  reset_->set_visible(loaded_ && rules_.isCustom());
}

// Builds the whole rule set from the five fields, with bloc::ruleLines turning each text back into
// a list. Everything is read before the wait, so text typed while saving is not part of what is
// stored.
platform::Task<void> WritingRulesScreen::save() {
  ai::Humaniser rules;
  rules.version = version_;
  rules.common = bloc::ruleLines(fields_[0].get_buffer()->get_text().raw());
  rules.banned = bloc::ruleLines(fields_[1].get_buffer()->get_text().raw());
  rules.families = {{"claude", bloc::ruleLines(fields_[2].get_buffer()->get_text().raw())},
                    {"gpt", bloc::ruleLines(fields_[3].get_buffer()->get_text().raw())},
                    {"other", bloc::ruleLines(fields_[4].get_buffer()->get_text().raw())}};
  rules.fuzzing = ai::Humaniser::kDefaultFuzzing;
  auto alive = alive_;
  auto saving = rules_.save(std::move(rules));
  co_await saving;
  if (!*alive) co_return;
  dirty_ = false;
  showState();
  messenger_.show(platform::ui::SnackBar("Writing rules saved. The next request uses them."));
}

platform::Task<void> WritingRulesScreen::reset() {
  // get_toplevel() returns something other than a window when the screen is not placed in one;
  // there is then nothing to attach the dialog to, and nothing is reset.
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window) co_return;
  ConfirmOptions question;
  question.key = "rules.reset.dialog";
  question.title = "Back to the default rules?";
  question.text = "Your edits to the writing rules will be replaced by Tavro’s defaults.";
  question.confirmLabel = "Use defaults";
  question.confirmKey = "rules.reset.ok";
  auto alive = alive_;
  auto asking = confirmDialog(*window, question);
  // The answer is awaited first and the flag read after it, since the screen can go while the
  // dialog is open.
  if (!co_await asking || !*alive) co_return;
  auto resetting = rules_.reset();
  const ai::Humaniser defaults = co_await resetting;
  if (*alive) fill(defaults);
}

}  // namespace tavro::ui::settings
