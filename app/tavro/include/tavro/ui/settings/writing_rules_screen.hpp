/*
 * The page edits one set of rules through five text views, with loading, saving and resetting as
 * coroutines. It starts neither loaded nor dirty, and keeps a version number beside the text. The
 * repository and messenger are held by reference, so both must outlive the page.
 */
#pragma once

#include <tavro/data/writing_rules_repository.hpp>
#include <tavro_platform/ui/messenger.hpp>
#include <tavro_platform/ui/router.hpp>

#include <gtkmm/box.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>

#include <array>
#include <memory>

namespace Gtk {
class Button;
}

// "/settings/writing-rules": the rules sent with every request that writes
// prose, one per line in five sections.
namespace tavro::ui::settings {

class WritingRulesScreen : public Gtk::Box {
 public:
  WritingRulesScreen(data::WritingRulesRepository& rules, platform::ui::Router& router,
                     platform::ui::Messenger& messenger);
  // This body runs before any member is destroyed, so a coroutine holding a copy of alive_ reads
  // false before the fields go.
  ~WritingRulesScreen() override { *alive_ = false; }

 private:
  platform::Task<void> load();
  void fill(const ai::Humaniser& rules);
  void showState();
  platform::Task<void> save();
  platform::Task<void> reset();

  data::WritingRulesRepository& rules_;
  platform::ui::Messenger& messenger_;
  std::array<Gtk::TextView, 5> fields_;  // common, banned, claude, gpt, other
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Spinner spinner_;
  Gtk::Button* save_ = nullptr;
  Gtk::Button* reset_ = nullptr;
  bool loaded_ = false;
  bool dirty_ = false;
  std::int64_t version_ = 1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavro::ui::settings
