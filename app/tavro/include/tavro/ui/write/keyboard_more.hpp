#pragma once

#include <tavro/bloc/plan/plan_notes_cubit.hpp>
#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/shared/ai_request_holder.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro/ui/shared/keyed_menu.hpp>

#include <gtkmm/button.h>

#include <vector>

// The More button at the end of the keyboard row: asking the assistant for
// a suggestion, and tagging who speaks the line at the caret.
namespace tavro::ui::write {

struct KeyboardMoreLinks {
  bloc::EditorBloc& editor;
  bloc::SettingsCubit& settings;
  bloc::PlanNotesCubit& planNotes;
  bloc::AiRequestHolder* ai = nullptr;  // none until the assistant is provided
};

// Suggest while AI is on and provided; Speaker while speakers are coloured
// in a document that is no script.
std::vector<MenuEntry> keyboardMoreEntries(const services::AppSettings& settings, bool script, bool aiProvided);

// Managed; its menu is made when it opens.
Gtk::Button* keyboardMoreButton(KeyboardMoreLinks links);

}  // namespace tavro::ui::write
