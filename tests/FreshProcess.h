// ExpectInFreshProcess: runs a check in a newly started copy of the test program, for what a
// library keeps for the whole process (the C library's heap, SDL's video driver) and earlier tests
// in this process have already set. The check returns what it found wrong (empty when nothing).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace plumwick_test {

template <class Check>
void ExpectInFreshProcess(Check check) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  // "threadsafe" starts the program again (only this test runs there) rather than forking this one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string problems = check();
        if (!problems.empty()) std::fprintf(stderr, "%s\n", problems.c_str());
        std::fflush(stderr);
        std::_Exit(problems.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace plumwick_test
