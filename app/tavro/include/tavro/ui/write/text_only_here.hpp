#pragma once

#include <tavro_platform/async/task.hpp>

namespace Gtk {
class Window;
}  // namespace Gtk

namespace tavro::bloc {
enum class Leaving;
}  // namespace tavro::bloc

// Before the open document's text goes, with the window, another document
// or another project, while its newest words are held nowhere but there (a
// save failed and the recovery journal could not take them): the author is
// asked, and keeping them is the default.
namespace tavro::ui::write {

// Whether the author chose to lose the words.
platform::Task<bool> confirmLosingTextOnlyHere(Gtk::Window& parent, bloc::Leaving leaving);

}  // namespace tavro::ui::write
