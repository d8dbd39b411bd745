#pragma once

#include <tavro/services/app_settings.hpp>
#include <tavro_voice_grammar/config.hpp>

// The command vocabulary in force: the stored vocabulary with the two flags
// that always follow the application settings.
namespace tavro::app {

// A stored vocabulary that is no JSON object is logged once and the
// defaults apply, so that dictation and the settings screens never fail on
// it; the next save replaces it.
voice::GrammarConfig grammarConfigFrom(const services::AppSettings& settings);

}  // namespace tavro::app
