#pragma once

#include <tavro/bloc/ai/credits_cubit.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/async/task.hpp>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <functional>

// The relay credits left and what a request costs, in a modal sheet.
namespace tavro::ui {

class CreditsSheet final : public Gtk::Box {
 public:
  // showMessage shows a one-time notice (a snack bar where there is one).
  CreditsSheet(bloc::CreditsCubit& credits, std::function<void(const std::string&)> showMessage = {});

 private:
  void render(const bloc::CreditsState& state);

  bloc::CreditsCubit& credits_;
  std::function<void(const std::string&)> showMessage_;
  Gtk::Label title_;
  Gtk::Label balance_;
  Gtk::Label explanation_;
  Gtk::Label store_;
  platform::Subscription states_;
};

// Asks the holder to refresh (not awaited) and opens the sheet over it.
platform::Task<void> showCreditsSheet(Gtk::Window& parent, bloc::CreditsCubit& credits,
                                      std::function<void(const std::string&)> showMessage = {});

}  // namespace tavro::ui
