// For the tests that make a hook throw on purpose: while one of these lives, failures in hooks
// are collected here instead of failing the test (the test runner's default).
#pragma once

#include <vector>

#include "engine/core/HookCall.h"

namespace testing_support {

class HookFailureRecorder {
 public:
  HookFailureRecorder()
      : _previous(engine::HookExceptions::SetObserver([this](const engine::HookFailure& f) { failures.push_back(f); })) {}
  ~HookFailureRecorder() { engine::HookExceptions::SetObserver(std::move(_previous)); }
  HookFailureRecorder(const HookFailureRecorder&) = delete;
  HookFailureRecorder& operator=(const HookFailureRecorder&) = delete;

  std::vector<engine::HookFailure> failures;

 private:
  engine::HookExceptions::Observer _previous;
};

}  // namespace testing_support
