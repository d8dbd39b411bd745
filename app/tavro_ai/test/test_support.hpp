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

}  // namespace tavro::ai::testing
