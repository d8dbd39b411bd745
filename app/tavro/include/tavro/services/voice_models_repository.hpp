#pragma once

#include "tavro/services/preferences_store.hpp"

#include <tavro_dictation/voice_models_repository.hpp>
#include <tavro_platform/http/http_client.hpp>

#include <memory>
#include <string>

// The on-device dictation models, kept in the folder "models" of the
// support folder, as the application's services hold them.
namespace tavro::services {

using dictation::dictationPreferenceOrder;
using dictation::VoiceModelsRepository;
using DictationModel = dictation::MoonshineModel;

// The preference that names the model download service; a value that is
// neither https nor a loopback address is ignored.
inline constexpr const char* kModelAddressKey = "voiceModelAddress";

// The models folder's repository with its own preferences view, HTTP
// client and downloader, which it owns.
std::unique_ptr<VoiceModelsRepository> openVoiceModels(std::string folder, PreferencesStore& preferences);

}  // namespace tavro::services
