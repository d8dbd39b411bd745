/*
 * Two pages work on one commands repository, which they hold by reference and which must outlive
 * them. The list page keeps a subscription beside the box of rows that it redraws. The editor page
 * takes its command by value, so its text view and dirty flag belong to a copy of its own, and
 * saving is a coroutine that may still be suspended when the page closes.
 */
#pragma once

#include <tavro/ai/ai_command.hpp>
#include <tavro/data/ai_commands_repository.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/ui/messenger.hpp>
#include <tavro_platform/ui/router.hpp>

#include <gtkmm/box.h>
#include <gtkmm/textview.h>

namespace Gtk {
class Button;
class Label;
}  // namespace Gtk

// "/settings/ai-commands": every instruction the author may reword, by
// group; "/settings/ai-commands/edit": the editor of one, given as the
// route's object.
namespace tavro::ui::settings {

class AiCommandsScreen : public Gtk::Box {
 public:
  AiCommandsScreen(data::AiCommandsRepository& commands, platform::ui::Router& router);

 private:
  void redraw();

  data::AiCommandsRepository& commands_;
  platform::ui::Router& router_;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 2};
  // Declared after list_, so it is destroyed first, while the rows still exist.
  platform::Subscription subscription_;
};

class AiCommandEditScreen : public Gtk::Box {
 public:
  AiCommandEditScreen(ai::AiCommand command, data::AiCommandsRepository& commands, platform::ui::Router& router,
                      platform::ui::Messenger& messenger);

 private:
  std::string fieldText() const;
  void onChanged();
  platform::Task<void> save();

  ai::AiCommand command_;
  data::AiCommandsRepository& commands_;
  platform::ui::Messenger& messenger_;
  bool dirty_ = false;
  Gtk::TextView text_;
  Gtk::Label* error_ = nullptr;
  Gtk::Button* save_ = nullptr;
  Gtk::Button* useDefault_ = nullptr;
  // A coroutine that copies this pointer can still read the flag after the screen is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 public:
  ~AiCommandEditScreen() override { *alive_ = false; }
};

}  // namespace tavro::ui::settings
