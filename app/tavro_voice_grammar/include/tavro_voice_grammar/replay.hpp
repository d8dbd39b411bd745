#pragma once

#include <tavro_voice_grammar/config.hpp>

#include <istream>
#include <ostream>

// Runs lines of "preceding text<TAB>utterance" through the parser and the
// flat edits and writes, per line, the actions, the resulting text and the
// message, so that utterances can be tried by hand. The grammar state (an
// open quotation) carries from one line to the next.
namespace tavro::voice {

void replayDictation(std::istream& cases, std::ostream& out, const GrammarConfig& config);

}  // namespace tavro::voice
