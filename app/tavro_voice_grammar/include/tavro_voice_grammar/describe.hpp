#pragma once

#include <tavro_voice_grammar/state.hpp>

#include <string>

// Commands and actions as short UTF-8 lines ("Run:Replace(,|.)"), for the
// replay tool and for tests that read like the behaviour they pin.
namespace tavro::voice {

std::string describe(const Command& command);
std::string describe(const VoiceAction& action);
// The actions joined by "; ".
std::string describe(const GrammarResult& result);

}  // namespace tavro::voice
