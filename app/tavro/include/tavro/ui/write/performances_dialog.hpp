#pragma once

#include <tavro/bloc/shared/voices_holder.hpp>
#include <tavro_platform/async/task.hpp>

#include <memory>
#include <string>

namespace Gtk {
class Widget;
}

// "Audition performances": the stored takes of one prepared stretch of
// audio, heard in turn, three more made at a time, and the one to use
// chosen. Up and Down hop between takes at the same point; Space plays or
// pauses.
namespace tavro::ui::write {

// Starts the holder without waiting, shows the dialog, and ends once the
// dialog is closed and the holder with it.
platform::Task<void> showPerformances(Gtk::Widget& caller, std::shared_ptr<bloc::PerformancesHolder> performances,
                                      std::string segmentText);

}  // namespace tavro::ui::write
