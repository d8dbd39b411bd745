#pragma once

#include <tavro/bloc/shared/ai_request_holder.hpp>
#include <tavro/bloc/shared/audio_prerenderer_holder.hpp>
#include <tavro/bloc/shared/dictation_holder.hpp>
#include <tavro/bloc/shared/read_aloud_holder.hpp>
#include <tavro/bloc/shared/voices_holder.hpp>

// The state holders of the AI, speech and dictation features, as the
// screens take them. Each is null until its feature provides it; a screen
// then shows none of that feature's controls, as with the feature off.
namespace tavro::bloc {

struct LaterHolders {
  AiRequestHolder* ai = nullptr;
  ReadAloudHolder* readAloud = nullptr;
  AudioPrerendererHolder* prerenderer = nullptr;
  VoicesHolder* voices = nullptr;
  DictationHolder* dictation = nullptr;
  VoiceTarget* voiceTarget = nullptr;
  // The takes of a segment of prepared audio; with the prerenderer.
  PerformancesFactory performances = nullptr;
};

}  // namespace tavro::bloc
