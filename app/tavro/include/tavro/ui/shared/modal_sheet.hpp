#pragma once

#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/task.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Gtk {
class Widget;
class Window;
}  // namespace Gtk

// Modal sheets: a panel that rises from the bottom of a window over a dimmed
// view of it, with a drag handle. A tall sheet opens at openFraction of the
// window's height and can be dragged up to maxFraction; any other sheet takes
// the height its content needs, at most maxFraction. When dismissible,
// Escape, a click on the dimmed part or dragging the handle down close it
// with no result. A sheet given a back handler asks it about Escape instead:
// it closes with no result when the handler answers true.
namespace tavro::ui {

struct SheetOptions {
  std::string key;  // the sheet's region
  bool dragHandle = true;
  bool tall = false;
  double openFraction = 0.6;
  double maxFraction = 0.95;
  bool dismissible = true;
  // Asked when Escape is pressed, in place of dismissible.
  std::function<bool()> back = nullptr;
};

// Heights in pixels: what the sheet opens at and how far a drag may take it.
struct SheetHeights {
  int open = 0;
  int min = 0;
  int max = 0;
};
SheetHeights sheetHeights(const SheetOptions& options, int windowHeight, int contentHeight);

// Where a drag of the handle by dy pixels (positive: down) leaves a sheet
// that was startHeight high: its new height, or nothing when it was pulled
// down far enough to close.
std::optional<int> sheetHeightAfterDrag(const SheetHeights& heights, int startHeight, int dy, bool dismissible);

namespace detail {

class SheetWindow;

// Opens the sheet window over parent; onGone runs once, when it has closed
// for whatever reason.
SheetWindow& openSheetWindow(Gtk::Window& parent, const SheetOptions& options, std::function<void()> onGone);
void showSheetContent(SheetWindow& sheet, Gtk::Widget& content);
void closeSheetWindow(SheetWindow& sheet);

}  // namespace detail

// Handed to a sheet's content: closes the sheet with a value, or with none.
template <typename T>
class SheetCloser {
 public:
  struct Shared {
    detail::SheetWindow* window = nullptr;
    std::optional<T> chosen;
  };
  explicit SheetCloser(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  void close(T value) const {
    if (!shared_->window) return;
    shared_->chosen = std::move(value);
    dismiss();
  }
  void dismiss() const {
    if (auto* window = shared_->window) detail::closeSheetWindow(*window);
  }

 private:
  std::shared_ptr<Shared> shared_;
};

// Opens a sheet whose content build makes (the sheet owns it); the task ends
// when the sheet has closed, with the value it was closed with.
template <typename T>
platform::Task<std::optional<T>> showModalSheet(Gtk::Window& parent, const SheetOptions& options,
                                                const std::function<Gtk::Widget*(SheetCloser<T>)>& build) {
  auto shared = std::make_shared<typename SheetCloser<T>::Shared>();
  platform::Completer<std::optional<T>> closed;
  auto& window = detail::openSheetWindow(parent, options, [shared, closed]() mutable {
    shared->window = nullptr;
    closed.complete(std::move(shared->chosen));
  });
  shared->window = &window;
  detail::showSheetContent(window, *build(SheetCloser<T>(shared)));
  return closed.task();
}

}  // namespace tavro::ui
