#pragma once

#include "tavro_platform/async/task.hpp"
#include "tavro_platform/ui/location.hpp"

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <sigc++/signal.h>

namespace Gtk {
class Widget;
}

// The router maps locations to screens.
//
// - A tabbed shell holds branches, one route each. Every branch keeps its
//   page alive once built, so switching tabs never rebuilds a tab's page.
//   Going to a tab with other query parameters, or with an object, builds
//   its page anew from them. A tab's page can also be built ahead, hidden,
//   while another tab shows, so that its first visit only shows it.
// - Further routes are full-screen pages. go() replaces what shows (pushed
//   pages are closed); push() puts a page above what shows and returns a
//   task that finishes with the result given to pop() when it closes (an
//   empty std::any when it closes without one).
// - A location that matches no route shows the router's error page (key
//   "router.error").
// - A page is built from its RouteState: the query parameters of its
//   location and the object passed with the navigation, if any.
namespace tavro::platform::ui {

class Router;

struct RouteState {
  std::string location;  // as it was asked for
  Location parsed;
  std::any extra;
  Router* router = nullptr;  // the router that builds the page, for its navigation

  std::optional<std::string> queryParameter(const std::string& name) const { return parsed.queryParameter(name); }

  // The object a route cannot do without; opening that route without it, or
  // with an object of another type, is a programming error.
  template <typename T>
  const T& requireExtra() const {
    const T* value = std::any_cast<T>(&extra);
    if (!value) {
      throw std::logic_error("The route " + parsed.path + " needs an object of type " + typeid(T).name());
    }
    return *value;
  }
  // The same object moved out, for a page that keeps it: the state is the
  // page's own while the page is built, and the object may be large.
  template <typename T>
  T takeExtra() {
    return std::move(const_cast<T&>(std::as_const(*this).requireExtra<T>()));
  }
};

// Builds the widget of a page; the router owns and destroys it (return a
// widget made with Gtk::make_managed). A page closed, replaced or built anew
// is destroyed once the event that closed it has been handled, so work the
// page still awaits must not come back to it unguarded.
using PageBuilder = std::function<Gtk::Widget*(RouteState&)>;

struct Route {
  std::string path;
  PageBuilder builder;
};

// What the tabbed shell's view gets: the branch showing, the means to go to
// another, and the widget that holds the branches' pages, which the view
// places where the tab's content goes.
class NavigationShell {
 public:
  virtual ~NavigationShell() = default;
  virtual int currentIndex() const = 0;
  virtual int branchCount() const = 0;
  virtual void goBranch(int index) = 0;
  virtual Gtk::Widget& branches() = 0;
  // Emitted after the branch showing changed.
  virtual sigc::signal<void(int)>& signalBranchChanged() = 0;
};

using ShellBuilder = std::function<Gtk::Widget*(NavigationShell&)>;

struct ShellRoute {
  std::vector<Route> branches;
  ShellBuilder builder;
};

class Router {
 public:
  Router(ShellRoute shell, std::vector<Route> routes, const std::string& initialLocation);
  ~Router();
  Router(const Router&) = delete;
  Router& operator=(const Router&) = delete;

  // The root navigator: the widget the window shows.
  Gtk::Widget& widget();

  void go(const std::string& location, std::any extra = {});
  platform::Task<std::any> push(const std::string& location, std::any extra = {});
  // Closes the top pushed page; nothing to close is a programming error.
  void pop(std::any result = {});
  // A page with unsaved changes keeps itself open: its guard answers whether
  // it may close ("Leave without saving?"). The guard goes with its page.
  using LeaveGuard = std::function<platform::Task<bool>()>;
  void setLeaveGuard(Gtk::Widget& page, LeaveGuard guard);
  // Closes the top pushed page unless its guard says no; true when it closed.
  platform::Task<bool> maybePop(std::any result = {});
  bool canPop() const;

  // The location of the page that shows.
  std::string location() const;
  sigc::signal<void()>& signalLocationChanged();

  NavigationShell& shell();

  // Builds the page of the tab at path without showing it, when the tabbed
  // shell is up and that tab has no page yet; a later visit shows that page.
  // True when the tab has its page, built now or before; false for a path
  // that is no tab, and before the shell is up.
  bool buildAhead(const std::string& path);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavro::platform::ui
