/*
 * Turns what an engine emits and how its calls fail into plain values that tests can compare.
 * RecordedEngine listens to both streams from construction on, and dictationFailure runs an action
 * and reduces its outcome to a string and two optional flags.
 */
#pragma once

#include <tavro_dictation/dictation_engine.hpp>

#include <string>
#include <vector>

namespace tavro::dictation::testing {

// Everything an engine emitted, errors by their message.
struct RecordedEngine {
  std::vector<EngineState> states;
  std::vector<DictationSegment> segments;
  std::vector<std::string> errors;
  // The subscriptions come after the vectors so that the lists exist before listening begins and
  // outlive the subscriptions on destruction.
  platform::Subscription stateListener;
  platform::Subscription segmentListener;

  // The callbacks capture this, so the recorder has to stay at the address where it was built.
  explicit RecordedEngine(const DictationEngine& engine)
      : stateListener(engine.states().listen([this](const EngineState& s) { states.push_back(s); })),
        segmentListener(engine.segments().listen([this](const DictationSegment& s) { segments.push_back(s); },
                                                 [this](std::exception_ptr e) {
                                                   try {
                                                     // An exception_ptr cannot be inspected directly;
                                                     // rethrowing it lets the handlers sort it by type.
                                                     std::rethrow_exception(e);
                                                   } catch (const DictationException& error) {
                                                     errors.push_back(error.message());
                                                   } catch (const std::exception& error) {
                                                     // The prefix makes a test that compares messages
                                                     // fail when an error of the wrong type arrives.
                                                     errors.push_back(std::string("not a dictation error: ") +
                                                                      error.what());
                                                   }
                                                 })) {}
};

// The message of the DictationException the task fails with; "" when it
// succeeds, the text of any other error prefixed with "other: ".
template <typename Run>
std::string dictationFailure(Run run, bool* permissionDenied = nullptr, bool* needsModel = nullptr) {
  try {
    run();
    return "";
  } catch (const DictationException& error) {
    // The flags are left as they were on success or on any other error, so callers should set them
    // beforehand.
    if (permissionDenied) *permissionDenied = error.permissionDenied();
    if (needsModel) *needsModel = error.needsModel();
    return error.message();
  } catch (const std::exception& error) {
    return std::string("other: ") + error.what();
  }
}

}  // namespace tavro::dictation::testing
