#pragma once

#include <tavro_platform/ui/router.hpp>

#include <gtkmm/box.h>

// The About screen ("/about", key "about.screen"): the product, its promise
// on privacy and the open-source licences of what it carries.
namespace tavro::ui::settings {

class AboutScreen : public Gtk::Box {
 public:
  static constexpr const char* kPrivacyPolicy = "https://tavro.app/privacy";

  explicit AboutScreen(platform::ui::Router& router);

  // The privacy statement, sentence after sentence.
  static std::string privacyStatement();
};

}  // namespace tavro::ui::settings
