#pragma once

#include "tavro/bloc/plan/steps_cubit.hpp"
#include "tavro/bloc/settings/settings_cubit.hpp"
#include "tavro/bloc/shared/ai_request_holder.hpp"

#include <tavro/data/project_session.hpp>

#include <optional>
#include <string>

// The AI requests that start from one scene, on the steps, contents and
// write screens. Without an AI request holder
// (none is provided until the AI features are) they do nothing.
namespace tavro::bloc {

struct AiStarters {
  StepsCubit& steps;
  SettingsCubit& settings;
  data::ProjectSession& session;
  AiRequestHolder* requests = nullptr;

  // Records a run of the scenes step and sends the scene's request.
  platform::Task<void> writeSceneFromSynopsis(std::string docId);
  // The menu entry's label, or none when it is not offered.
  std::optional<std::string> writeFromSynopsisLabel(const std::optional<std::string>& docId,
                                                    std::optional<bool> hasText = std::nullopt) const;
};

}  // namespace tavro::bloc
