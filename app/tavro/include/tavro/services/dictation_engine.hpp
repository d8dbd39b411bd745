#pragma once

#include <tavro_dictation/dictation_engine.hpp>

// Speech to text: the engines dictation listens with and the registry that
// chooses one, as the application's services name them.
namespace tavro::services {

using dictation::DictationEngine;
using dictation::DictationEngineRegistry;
using dictation::DictationException;
using dictation::DictationSegment;
using dictation::EngineCapabilities;
using dictation::EngineState;
using dictation::PrecedingTextAware;
using DictationEngineState = dictation::EngineState;

}  // namespace tavro::services
