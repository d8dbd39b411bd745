#pragma once

#include <tavro/bloc/app_shell_cubit.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>

// Above the shell's pages: why the project could not be opened and what
// the author can do, or that the project is read-only here because another
// window writes it. Hidden while all is well. (A document that cannot be
// opened says so in its place in Write.)
namespace tavro::ui {

class ProjectProblemBar : public Gtk::Box {
 public:
  ProjectProblemBar(bloc::AppShellCubit& shell, std::function<void()> openAnother);

 private:
  void refresh();

  bloc::AppShellCubit& shell_;
  Gtk::Label message_;
  Gtk::Label advice_;
  Gtk::Button openAnother_;
  platform::Subscription shellStates_;
};

}  // namespace tavro::ui
