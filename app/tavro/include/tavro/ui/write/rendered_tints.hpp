#pragma once

#include <tavro/bloc/plan/plan_notes_cubit.hpp>
#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/shared/audio_prerenderer_holder.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro/ui/tavro_colors.hpp>
#include <tavro_editor_kit_view/document_view.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The faint green over the text of the open document whose read-aloud
// audio is already made: sentence by sentence, alternately 4 % and 8 %, so
// neighbouring sentences stay apart. The tints are taken again when the
// background renderer has a new picture of this document, at once when
// prerendering is switched or the plan changes, and a second after the
// last edit; never while the author types. They are washes over the laid
// out text, so a new picture never lays the text out again.
namespace tavro::ui::write {

struct RenderedTintsLinks {
  editor_kit::view::DocumentView& view;
  std::shared_ptr<editor::EditorOps> ops;
  std::string docId;
  bloc::AudioPrerendererHolder& prerenderer;
  bloc::EditorBloc& editor;
  bloc::SettingsCubit& settings;
  bloc::PlanNotesCubit& planNotes;
  platform::Clock& clock;
  Rgb green;
};

// The washes of the rendered stretches, by parity.
std::vector<editor_kit::view::Wash> renderedWashes(const std::vector<bloc::RenderedSpan>& spans, Rgb green);

class RenderedTints {
 public:
  explicit RenderedTints(RenderedTintsLinks links);
  ~RenderedTints();

 private:
  // Cancels the pending refresh and starts one after the delay.
  void refreshAfter(platform::Duration delay);
  void refresh();

  RenderedTintsLinks links_;
  std::unique_ptr<platform::Timer> timer_;
  std::int64_t editRevision_;
  bool prerenderAudio_;
  std::vector<platform::Subscription> subscriptions_;
};

}  // namespace tavro::ui::write
