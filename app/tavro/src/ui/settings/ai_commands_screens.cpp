/*
 * Lists the AI commands by group and lets the author reword one on a page of its own. A row pushes
 * the edit page with a copy of its command; saving there goes through the commands repository, and
 * the list draws itself again whenever the repository's change stream fires. On the edit page
 * every change to the text runs onChanged(), which decides what the buttons, the error line and
 * the leave guard see.
 */
#include "tavro/ui/settings/ai_commands_screens.hpp"

#include "tavro/ui/page_title_bar.hpp"
#include "tavro/ui/prompt_text.hpp"
#include "tavro/ui/settings/leave_guard.hpp"
#include "tavro/ui/settings/settings_rows.hpp"

#include <tavro/ai/all_ai_instructions.hpp>
#include <tavro/bloc/settings/settings_edits.hpp>
#include <tavro_ai/prompts.hpp>
#include <tavro_platform/ui/keyboard_place.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>

namespace tavro::ui::settings {

using platform::ui::keyed;

namespace {

// The order here is the order of the headings. A command whose group is missing from this array
// gets no row, so a new group must be added here too.
constexpr std::array<ai::AiCommandGroup, 6> kGroups{ai::AiCommandGroup::write, ai::AiCommandGroup::contents,
                                                    ai::AiCommandGroup::plan,  ai::AiCommandGroup::steps,
                                                    ai::AiCommandGroup::model, ai::AiCommandGroup::tools};

bool isReworded(const std::string& id) {
  // overrides() may come back empty, which counts as nothing reworded.
  const auto overrides = ai::Prompts::overrides();
  return overrides && overrides->count(id) > 0;
}

// Each break character becomes one space, so the length stays the same: "a\r\nb" turns into "a",
// two spaces and "b".
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

Gtk::Box* scrolledPage(Gtk::Box& page, Gtk::Widget& content) {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // With no horizontal scrolling the content is held to the page's width, which makes its long
  // labels wrap.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  content.set_margin_start(24);
  content.set_margin_end(24);
  content.set_margin_top(12);
  content.set_margin_bottom(24);
  scroller->add(content);
  page.pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  return &page;
}

}  // namespace

AiCommandsScreen::AiCommandsScreen(data::AiCommandsRepository& commands, platform::ui::Router& router)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), commands_(commands), router_(router) {
  platform::ui::setKey(*this, "commands.screen");
  get_style_context()->add_class("tavro-page");
  pack_start(*pageTitleBar("AI commands", &router), Gtk::PACK_SHRINK);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  platform::ui::setKeyboardPlace(*column);
  column->pack_start(*mutedText("What Tavro tells the AI for each of its commands, and the standing instructions every "
                                "request carries. Reword any of them; a smaller model often does better with more "
                                "detail. Kept on this device. How each command runs stays the same, whatever its "
                                "wording."),
                     Gtk::PACK_SHRINK);
  column->pack_start(list_, Gtk::PACK_SHRINK);
  scrolledPage(*this, *column);
  redraw();
  // The number sent with a change is ignored, since redraw() reads every command afresh.
  subscription_ = commands_.changes().listen([this](std::int64_t) { redraw(); });
  show_all();
}

void AiCommandsScreen::redraw() {
  // get_children() returns its own vector, so removing rows does not disturb the loop.
  for (Gtk::Widget* child : list_.get_children()) list_.remove(*child);
  const auto all = ai::allAiInstructions();
  for (ai::AiCommandGroup group : kGroups) {
    // A group whose commands the program no longer offers has no heading.
    if (std::none_of(all.begin(), all.end(),
                     [group](const ai::AiCommand& command) { return command.group == group; })) {
      continue;
    }
    list_.pack_start(*sectionHeading(ai::aiCommandGroupLabel(group)), Gtk::PACK_SHRINK);
    for (const ai::AiCommand& command : all) {
      if (command.group != group) continue;
      const std::string key = "commands." + command.id;
      // The handler keeps its own copy of command, because the list it comes from ends with this
      // method.
      auto row = buttonRow(key, command.title, oneLine(command.text()), !isReworded(command.id),
                           [this, command] { platform::detach(router_.push("/settings/ai-commands/edit", command)); });
      row.subtitle->set_lines(2);
      row.subtitle->set_ellipsize(Pango::ELLIPSIZE_END);
      if (isReworded(command.id)) {
        auto* edited = keyed(Gtk::make_managed<Gtk::Label>("Edited"), key + ".edited");
        edited->get_style_context()->add_class("accent");
        // The cast is unchecked: it relies on buttonRow() giving the button a Gtk::Box as its
        // child.
        static_cast<Gtk::Box*>(row.button->get_child())->pack_end(*edited, Gtk::PACK_SHRINK);
      }
      list_.pack_start(*row.button, Gtk::PACK_SHRINK);
    }
  }
  list_.show_all();
}

AiCommandEditScreen::AiCommandEditScreen(ai::AiCommand command, data::AiCommandsRepository& commands,
                                         platform::ui::Router& router, platform::ui::Messenger& messenger)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), command_(std::move(command)), commands_(commands), messenger_(messenger) {
  platform::ui::setKey(*this, "commands.edit");
  get_style_context()->add_class("tavro-page");
  auto* bar = pageTitleBar(command_.title, &router);
  useDefault_ = keyed(Gtk::make_managed<Gtk::Button>("Use default"), "commands.edit.default");
  // This only fills the field; the change signal then runs onChanged(), and nothing is stored
  // until Save.
  useDefault_->signal_clicked().connect([this] { text_.get_buffer()->set_text(command_.builtIn); });
  save_ = keyed(Gtk::make_managed<Gtk::Button>("Save"), "commands.edit.save");
  save_->signal_clicked().connect([this] { platform::detach(save()); });
  // pack_end works inwards from the edge, so Save ends up outside Use default.
  static_cast<Gtk::Box*>(bar)->pack_end(*save_, Gtk::PACK_SHRINK);
  static_cast<Gtk::Box*>(bar)->pack_end(*useDefault_, Gtk::PACK_SHRINK);
  pack_start(*bar, Gtk::PACK_SHRINK);

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  platform::ui::setKeyboardPlace(*column);
  if (!command_.description.empty()) column->pack_start(*mutedText(command_.description), Gtk::PACK_SHRINK);
  for (const auto& [name, meaning] : command_.slots) {
    column->pack_start(*mutedText("{" + name + "}: " + meaning), Gtk::PACK_SHRINK);
  }
  if (command_.needsFullAi) column->pack_start(*mutedText("Needs Full AI."), Gtk::PACK_SHRINK);
  keyed(&text_, "commands.edit.text");
  text_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  text_.set_accepts_tab(false);  // Tab moves on to the next control
  text_.set_size_request(-1, 6 * 22);
  platform::ui::setAccessibleName(text_, command_.title);
  // The text goes in before the signal is connected: onChanged() uses error_, which is not made
  // until further down. The call at the end of the constructor then sets the first state.
  text_.get_buffer()->set_text(command_.text());
  text_.get_buffer()->signal_changed().connect([this] { onChanged(); });
  column->pack_start(text_, Gtk::PACK_SHRINK);
  error_ = keyed(Gtk::make_managed<Gtk::Label>(), "commands.edit.error");
  error_->set_xalign(0);
  error_->set_line_wrap(true);
  error_->get_style_context()->add_class("error");
  error_->set_no_show_all(true);
  column->pack_start(*error_, Gtk::PACK_SHRINK);
  scrolledPage(*this, *column);
  // dirty_ is read when the question arises, not now. Discarding clears it, so the page no longer
  // counts as changed.
  guardUnsavedChanges(
      *this, router, [this] { return dirty_; }, [this] { dirty_ = false; });
  onChanged();
  show_all();
}

std::string AiCommandEditScreen::fieldText() const { return text_.get_buffer()->get_text().raw(); }

void AiCommandEditScreen::onChanged() {
  const std::string text = fieldText();
  // Both sides are trimmed, so a space added at the end is no change and Save stays off.
  dirty_ = trimText(text) != trimText(command_.text());
  const std::string missing = bloc::missingSlotsMessage(command_.missingSlots(text));
  error_->set_text(missing);
  error_->set_visible(!missing.empty());
  // With a needed slot deleted, Save is off but dirty_ stays true, so leaving still asks.
  save_->set_sensitive(dirty_ && missing.empty());
  useDefault_->set_sensitive(text != command_.builtIn);
}

platform::Task<void> AiCommandEditScreen::save() {
  if (!command_.missingSlots(fieldText()).empty()) co_return;
  // The page may be destroyed while the save is pending. The coroutine's own copy of alive_
  // outlasts it, and after the wait no member is touched until the flag has been checked.
  auto alive = alive_;
  auto saving = commands_.save(command_, fieldText());
  co_await saving;
  if (!*alive) co_return;
  // Compares the field with command_.text() again, which also covers typing done during the save.
  onChanged();
  messenger_.show(platform::ui::SnackBar("Saved. The next request uses it."));
}

}  // namespace tavro::ui::settings
