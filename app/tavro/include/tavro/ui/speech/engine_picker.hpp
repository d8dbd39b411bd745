#pragma once

#include <tavro/audio/engines/engine_catalogue.hpp>
#include <tavro_platform/async/task.hpp>

#include <gtkmm/button.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Gtk {
class Label;
class Window;
}  // namespace Gtk

namespace tavro::platform::ui {
class Router;
}

// A form field that shows the engine chosen for something and, when
// pressed, opens a sheet of the engines that can be chosen, an "Automatic"
// or a nothing-chosen row, and a way to more engines.
namespace tavro::ui::speech {

struct EnginePickerOptions {
  std::string label;  // also the sheet's heading: "Engine", "Read by", "Made with"
  std::vector<audio::EngineInfo> choices;
  std::optional<std::string> chosen;  // none: automatic or unset
  std::optional<audio::EngineInfo> automatic;
  std::optional<std::string> unsetLabel;
  std::map<std::string, std::string> notes;  // extra subtitle text by engine id
  std::function<void(std::optional<std::string>)> onChanged;
  // "More engines…" opens the voice engines screen through it; none: nothing.
  platform::ui::Router* router = nullptr;
};

// What the sheet answers for "More engines…"; the empty text is "nothing chosen".
inline constexpr const char* kMoreEngines = "#more";

// The field's two lines; no second line for the unset label or "Choose…".
struct EnginePickerLines {
  std::string first;
  std::optional<std::string> second;
  bool operator==(const EnginePickerLines&) const = default;
};
EnginePickerLines enginePickerLines(const EnginePickerOptions& options);

class EnginePicker : public Gtk::Button {
 public:
  explicit EnginePicker(EnginePickerOptions options);

  // Shows another choice or other engines.
  void update(EnginePickerOptions options);
  const EnginePickerOptions& options() const { return options_; }

 private:
  void open();
  void showLines();

  EnginePickerOptions options_;
  Gtk::Label* first_ = nullptr;
  Gtk::Label* second_ = nullptr;
};

// The sheet's list ("engine.sheet"), for the sheet and for tests; choose
// gets an engine id, the empty text or kMoreEngines.
Gtk::Widget* makeEnginePickerSheet(const EnginePickerOptions& options, std::function<void(std::string)> choose);

// Opens the sheet and acts on its answer: nothing when dismissed, the
// engines screen for "More engines…", else onChanged.
platform::Task<void> pickEngine(Gtk::Window& parent, EnginePickerOptions options);

}  // namespace tavro::ui::speech
