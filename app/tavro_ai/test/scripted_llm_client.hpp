#pragma once

#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tavro_ai/llm/llm_client.hpp"

namespace tavro::ai::testing {

// A chat client that answers from a script, in order, and keeps every
// request it was asked to send.
class ScriptedLlmClient final : public LlmClient {
 public:
  explicit ScriptedLlmClient(std::vector<ChatResponse> script = {}) : script_(script.begin(), script.end()) {}

  platform::Task<ChatResponse> send(ChatRequest request, std::optional<CancelToken>) override {
    sent_.push_back(std::move(request));
    if (script_.empty()) throw std::logic_error("the scripted client ran out of replies");
    ChatResponse next = std::move(script_.front());
    script_.pop_front();
    co_return next;
  }
  bool supportsTools() const override { return true; }

  const std::vector<ChatRequest>& sent() const { return sent_; }

 private:
  std::deque<ChatResponse> script_;
  std::vector<ChatRequest> sent_;
};

}  // namespace tavro::ai::testing
