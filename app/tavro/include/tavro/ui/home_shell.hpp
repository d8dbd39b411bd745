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
// has changes no backup holds. From the keyboard, Ctrl+Page Up and Down go
// to the previous and next tab, Alt+1 to Alt+4 to Manage, Plan, Contents
// and Write.
namespace Gtk {
class Button;
}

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
  HomeShell(platform::ui::NavigationShell& navigation, bloc::AppShellCubit& shell, platform::ui::Messenger* messenger);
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
  // The tab shortcuts; true when the key press was one of them.
  bool handleKey(const GdkEventKey& event);
  // Ctrl+Page Up and Down mean something else while the focus is inside
  // region (the write screen steps between scenes with them): the shell
  // leaves them to it there.
  static void leavePageKeysTo(Gtk::Widget& region);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  struct Destination {
    Gtk::Button* button;
    Gtk::Widget* backupDot;  // on Manage only
  };
  // Makes the buttons again only when the layout or the tab list changed,
  // so a button keeps its focus across clicks; otherwise marks them.
  void rebuild();
  void buildDestinations();
  void markDestinations();
  Destination makeDestination(const ShellTab& tab, int position);
  // From the keyboard: goes there and gives the tab's button the focus,
  // unless the page's place of work took it (platform::ui::setKeyboardPlace).
  void chooseTabFromKeyboard(int position);

  platform::ui::NavigationShell& navigation_;
  bloc::AppShellCubit& shell_;
  platform::ui::Messenger* messenger_;
  bool planTabVisible_ = true;
  bool dictating_ = false;
  bool wide_ = true;
  bool rebuildQueued_ = false;
  // What the buttons were made for.
  bool builtWide_ = false;
  bool builtPlanTab_ = false;
  bool built_ = false;
  std::vector<Destination> destinations_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Box railHolder_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Separator railDivider_{Gtk::ORIENTATION_VERTICAL};
  MaxWidthBin content_{kContentMaxWidth};
  TabTransition transition_;
  Gtk::Box barHolder_{Gtk::ORIENTATION_HORIZONTAL};
  platform::Subscription shellStates_;
  sigc::connection branchChanges_;
  sigc::connection fullWidthChanges_;
  sigc::connection keyPresses_;
};

}  // namespace tavro::ui
