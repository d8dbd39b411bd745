#pragma once

#include <tavro/bloc/write/inspector_cubit.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro_format/codex_entry.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/switch.h>
#include <gtkmm/togglebutton.h>
#include <gtkmm/window.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the inspector sheet holds: the fields, chips, narrator row and
// switches of one binder node, redrawn from its InspectorCubit. The text
// fields take the state's text once and then keep what the author types.
namespace tavro::ui::inspector {

struct InspectorContentLinks {
  bloc::InspectorCubit& cubit;
  data::ProjectSession& session;
  bool aiAvailable = false;
  // Opens the narrator picker over the sheet's window: the characters, the
  // current choice and the text of the "(unset)" choice.
  std::function<platform::Task<std::optional<std::string>>(Gtk::Window&, std::vector<format::CodexEntry>, std::string,
                                                           std::optional<std::string>)>
      pickNarrator;
};

class InspectorContent : public Gtk::Box {
 public:
  explicit InspectorContent(InspectorContentLinks links);
  ~InspectorContent() override;

 private:
  Gtk::Widget* buildForm(const bloc::InspectorState& state);
  Gtk::Widget* buildNarratorRow();
  void onState(const bloc::InspectorState& state);
  void showNarrator();
  platform::Task<void> readCharacters();
  platform::Task<void> pickNarrator();
  std::string inheritedText() const;

  struct Chip {
    Gtk::ToggleButton* button;
    std::optional<std::string> value;
  };

  InspectorContentLinks links_;
  std::vector<Chip> labelChips_;
  std::vector<Chip> statusChips_;
  Gtk::Button* narratorRow_ = nullptr;
  Gtk::Label narratorValue_;
  Gtk::Switch include_;
  Gtk::Switch keepOutOfAi_;
  std::vector<format::CodexEntry> characters_;
  bool syncing_ = false;
  platform::Subscription states_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavro::ui::inspector
