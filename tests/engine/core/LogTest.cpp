// What the terminal shows of the log: notices, warnings and errors always, information lines
// only when verbose; listeners (the console) get every line either way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

using engine::Log;
using engine::LogLevel;

namespace {

struct Written {
  std::string echoed;
  std::vector<std::string> heard;
};

Written WriteEachLevel(bool verbose) {
  Written w;
  const int id = Log::AddListener([&](std::string_view m, LogLevel) { w.heard.emplace_back(m); });
  Log::SetVerbose(verbose);
  testing::internal::CaptureStderr();
  Log::Info("detail");
  Log::Notice("scene");
  Log::Warning("odd");
  Log::Error("broken");
  w.echoed = testing::internal::GetCapturedStderr();
  Log::SetVerbose(false);
  Log::RemoveListener(id);
  return w;
}

TEST(Log, TerminalShowsInformationOnlyWhenVerbose) {
  const std::vector<std::string> all{"detail", "scene", "odd", "broken"};
  const Written quiet = WriteEachLevel(false);
  EXPECT_EQ(quiet.echoed, "I scene\nW odd\nE broken\n");
  EXPECT_EQ(quiet.heard, all);
  const Written verbose = WriteEachLevel(true);
  EXPECT_EQ(verbose.echoed, "I detail\nI scene\nW odd\nE broken\n");
  EXPECT_EQ(verbose.heard, all);
}

}  // namespace
