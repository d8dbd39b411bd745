#pragma once

#include <tavro/bloc/settings/api_keys_cubit.hpp>
#include <tavro_platform/async/task.hpp>

#include <functional>
#include <optional>
#include <string>

namespace Gtk {
class Widget;
class Window;
}  // namespace Gtk

// The sheet in which the author chooses the model of a setting: the relay's
// models, then those of each own-key account; a search field above more
// than 15 of them.
namespace tavro::ui::settings {

struct ModelPickerOptions {
  std::string settingName;  // "model" or "fuzzerModel", in the keys
  std::string currentId;    // empty: none
  bloc::ApiKeysState keys;
  bool optional = false;  // offers "None" (the empty id)
};

// The chosen id (empty for "None"), or nothing when dismissed.
platform::Task<std::optional<std::string>> pickModel(Gtk::Window& parent, ModelPickerOptions options);

// The picker's content, for the sheet and for tests; choose gets the id.
class ModelPickerView;
Gtk::Widget* makeModelPickerView(ModelPickerOptions options, std::function<void(std::string)> choose);

}  // namespace tavro::ui::settings
