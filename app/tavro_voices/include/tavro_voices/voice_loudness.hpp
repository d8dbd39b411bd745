#pragma once

#include "tavro_voices/voice_audio.hpp"

namespace tavro::voices {

// Brings a voice sample to a common loudness: speech (the 20 ms blocks
// within 30 dB of the loudest) at -20 dBFS, unless that would lift a peak
// above -1 dBFS. Silence and empty audio come back unchanged.
VoiceAudio normaliseVoice(const VoiceAudio& audio);

}  // namespace tavro::voices
