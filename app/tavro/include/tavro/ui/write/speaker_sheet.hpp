#pragma once

#include <tavro/bloc/plan/plan_notes_cubit.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro_platform/async/task.hpp>

namespace Gtk {
class Widget;
}

// The sheet that tags a line of dialogue with the character who speaks it:
// the characters of the codex, a new one, or no speaker at all.
namespace tavro::ui::write {

platform::Task<void> showSpeakerSheet(Gtk::Widget& caller, bloc::EditorBloc& editor, bloc::PlanNotesCubit& planNotes);

}  // namespace tavro::ui::write
