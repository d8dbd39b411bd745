#pragma once

#include "fake_server.hpp"
#include "tavro_ai/llm/http_transport.hpp"
#include "tavro_ai/llm/llm_exception.hpp"
#include "tavro_platform/testing/loop.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace tavro::ai::testing {

using platform::testing::waitUntilDone;

inline std::shared_ptr<HttpTransport> testTransport(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  return std::make_shared<HttpPackageTransport>(timeout);
}

// Runs the task to its end and returns the LlmException it failed with.
template <typename T>
LlmException failureOf(platform::Task<T> task) {
  try {
    waitUntilDone(task);
  } catch (const LlmException& error) {
    return error;
  }
  ADD_FAILURE() << "the operation did not fail with an LlmException";
  return LlmException("(no failure)");
}

// Whether the key stays out of everything an error shows or logs: its
// message, its detail and its text forms.
inline ::testing::AssertionResult keyStaysOut(const LlmException& error, const std::string& key) {
  const std::pair<const char*, std::string> places[] = {{"message", error.message()},
                                                        {"detail", error.detail().value_or("")},
                                                        {"text form", error.toString()},
                                                        {"what()", error.what()}};
  for (const auto& [place, text] : places) {
    if (text.find(key) != std::string::npos) {
      return ::testing::AssertionFailure() << "the key appears in the " << place << ": " << text;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tavro::ai::testing
