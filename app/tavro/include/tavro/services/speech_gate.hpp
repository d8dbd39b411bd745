#pragma once

#include <tavro_dictation/speech_gate.hpp>

namespace tavro::services {

using dictation::SpeechGate;

}  // namespace tavro::services
