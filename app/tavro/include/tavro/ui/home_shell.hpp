#pragma once

#include "tavro/bloc/app_shell_cubit.hpp"
#include "tavro/ui/max_width_bin.hpp"
#include "tavro/ui/tab_transition.hpp"

#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/ui/messenger.hpp>
#include <tavro_platform/ui/router.hpp>

#include <gtkmm/box.h>
#include <gtkmm/separator.h>

#include <vector>

// The frame around the four tabs: a navigation rail at the left in a wide
// window (key "shell.rail"), a bottom bar in a narrow one
// ("shell.bottomBar"); the Manage tab carries a dot while the open project
// has changes no backup holds.
namespace tavro::ui {

struct ShellTab {
  int branch;
  const char* label;
  const char* icon;
  const char* key;
};

class HomeShell : public Gtk::Box {
 public:
  static constexpr int kRailMinWidth = 840;
  static constexpr int kContentMaxWidth = 760;
  enum Branch { manage = 0, plan = 1, contents = 2, write = 3 };

  // messenger may be null (no snack bars to clear).
  HomeShell(platform::ui::NavigationShell& navigation, bloc::AppShellCubit& shell,
            platform::ui::Messenger* messenger);
  ~HomeShell() override;

  // Fed by the settings ("planTabVisible") and the dictation state.
  void setPlanTabVisible(bool visible);
  void setDictating(bool dictating);
  // Set by the plan screen while it draws the mind map.
  static void setPlanWantsFullWidth(bool wants);
  static bool planWantsFullWidth();

  std::vector<ShellTab> tabs() const;
  // Position in tabs() shown as selected.
  int selectedTab() const;
  bool usesRail() const { return wide_; }
  bool showsBottomBar() const;
  void chooseTab(int position);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void rebuild();
  Gtk::Widget* makeDestination(const ShellTab& tab, bool selected, int position);

  platform::ui::NavigationShell& navigation_;
  bloc::AppShellCubit& shell_;
  platform::ui::Messenger* messenger_;
  bool planTabVisible_ = true;
  bool dictating_ = false;
  bool wide_ = true;
  bool rebuildQueued_ = false;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Box railHolder_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Separator railDivider_{Gtk::ORIENTATION_VERTICAL};
  MaxWidthBin content_{kContentMaxWidth};
  TabTransition transition_;
  Gtk::Box barHolder_{Gtk::ORIENTATION_HORIZONTAL};
  platform::Subscription shellStates_;
  sigc::connection branchChanges_;
  sigc::connection fullWidthChanges_;
};

}  // namespace tavro::ui
