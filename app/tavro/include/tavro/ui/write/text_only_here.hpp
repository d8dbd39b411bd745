#pragma once

#include <tavro_platform/async/task.hpp>

namespace Gtk {
class Window;
}  // namespace Gtk

namespace tavro::bloc {
class EditorBloc;
}  // namespace tavro::bloc

// Before the open document's window goes while its newest text is held
// nowhere but there (a save failed and the recovery journal could not take
// it): the author is asked, and keeping the window open is the default.
namespace tavro::ui::write {

// True at once when nothing would be lost; otherwise whether the author
// chose to close and lose the text.
platform::Task<bool> mayLoseTextOnlyHere(Gtk::Window& parent, const bloc::EditorBloc& editor);

}  // namespace tavro::ui::write
