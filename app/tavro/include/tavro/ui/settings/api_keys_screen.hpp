#pragma once

#include <tavro/bloc/settings/api_keys_cubit.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/ui/router.hpp>

#include <gtkmm/box.h>

#include <vector>

namespace Gtk {
class Window;
}

// "/settings/api-keys": one row per own-key provider; a row opens the
// provider's sheet, where a key is added, checked, replaced or removed.
namespace tavro::ui::settings {

class ApiKeysScreen : public Gtk::Box {
 public:
  ApiKeysScreen(bloc::ApiKeysCubit& keys, platform::ui::Router& router);

 private:
  void redraw();

  bloc::ApiKeysCubit& keys_;
  Gtk::Box rows_{Gtk::ORIENTATION_VERTICAL, 2};
  platform::Subscription subscription_;
};

// The provider's sheet; ends when it closes.
platform::Task<void> showProviderSheet(Gtk::Window& parent, bloc::ApiKeysCubit& keys, ai::ApiProvider provider);

}  // namespace tavro::ui::settings
