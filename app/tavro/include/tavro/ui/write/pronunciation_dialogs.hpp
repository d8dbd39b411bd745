#pragma once

#include <tavro/bloc/plan/plan_notes_cubit.hpp>
#include <tavro/bloc/settings/settings_cubit.hpp>

#include <tavro/bloc/shared/ai_request_holder.hpp>
#include <tavro/bloc/shared/audio_prerenderer_holder.hpp>
#include <tavro/bloc/shared/read_aloud_holder.hpp>
#include <tavro/bloc/shared/voices_holder.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro_platform/ui/messenger.hpp>

namespace Gtk {
class Widget;
}

namespace tavro::bloc {
struct SpeechSources;
}

// "Say it as" and "Pronounce as": how read-aloud says a stretch of text in
// one place, or a word everywhere in the book. Each has "Hear it" beside its
// field; after a change the document's audio is made again from there, and
// the author is told when the new audio is ready, with a way to play it.
namespace tavro::ui::write {

struct PronunciationLinks {
  bloc::EditorBloc& editor;
  data::ProjectSession& session;
  platform::ui::Messenger& messenger;
  bloc::AudioPrerendererHolder* prerenderer = nullptr;  // none until audio is made ahead
  // The paragraph menu's speaker entry needs both.
  bloc::SettingsCubit* settings = nullptr;
  bloc::PlanNotesCubit* planNotes = nullptr;
  // The paragraph menu's "Audition performances…"; none without the takes.
  bloc::PerformancesFactory performances = nullptr;
  // The edit toolbar's "Suggest"; none without the AI.
  bloc::AiRequestHolder* ai = nullptr;
  // Speaks the dialogs' "Hear it"; none leaves them without the button.
  bloc::ReadAloudHolder* readAloud = nullptr;
  // The engines "Say it as" may choose to read with; none offers no choice.
  const bloc::SpeechSources* speech = nullptr;
};

// Whether the selection or the caret gives the dialogs something to change.
bool canSayItAs(const bloc::EditorState& state);
bool canPronounceAs(const bloc::EditorState& state);

// Each opens its dialog over the window of from and completes once the
// change is made; without a target it only says what to select.
platform::Task<void> showSayItAs(Gtk::Widget& from, PronunciationLinks links);
platform::Task<void> showPronounceAs(Gtk::Widget& from, PronunciationLinks links);

}  // namespace tavro::ui::write
