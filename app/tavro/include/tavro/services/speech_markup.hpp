#pragma once

#include <tavro_voices/speech_markup.hpp>

// Speech markup is the voices' own; the services read it from there.
namespace tavro::services {

using voices::SpeechMarkup;

}  // namespace tavro::services
