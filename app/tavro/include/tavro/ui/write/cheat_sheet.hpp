#pragma once

#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro_platform/async/task.hpp>

namespace Gtk {
class Widget;
}

// The sheet of what the author can say: the cards of the command vocabulary
// in force, with screenplay lines for a script and the AI card while AI is on.
namespace tavro::ui::write {

platform::Task<void> showCheatSheet(Gtk::Widget& caller, bloc::SettingsCubit& settings, bool script);

}  // namespace tavro::ui::write
