/*
 * Records the text of each error passed to the error observer while the object lives, so that a
 * test can look at them afterwards.
 */
#include "tavro_platform/testing/collected_errors.hpp"

#include "tavro_platform/async/event_loop.hpp"

#include <exception>

namespace tavro::platform::testing {

CollectedErrors::CollectedErrors() {
  setErrorObserver([this](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      messages_.push_back(e.what());
    } catch (...) {
      messages_.push_back("unknown error");
    }
  });
}

// The observer holds this object's address, so it must go first; an earlier observer is not
// restored.
CollectedErrors::~CollectedErrors() { setErrorObserver(nullptr); }

}  // namespace tavro::platform::testing
