#include "engine/core/JsonText.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace {

std::string ArrayOfObjects(int count) {
  std::string text = R"({"levelData":{"values":[)";
  for (int i = 0; i < count; ++i) text += i ? R"(,{"status":1})" : R"({"status":1})";
  return text + "]}}";
}

bool askedToStop = false;
int stopQuestions = 0;
bool StopRequested() {
  ++stopQuestions;
  return askedToStop;
}

struct StopCheckScope {
  explicit StopCheckScope(bool stop) {
    askedToStop = stop;
    stopQuestions = 0;
    engine::SetJsonStopCheck(StopRequested);
  }
  ~StopCheckScope() { engine::SetJsonStopCheck(nullptr); }
};

}  // namespace

TEST(JsonText, ReadsALongArrayOfObjectsWhole) {
  nlohmann::ordered_json value;
  ASSERT_EQ(engine::ParseJsonText(ArrayOfObjects(50000), value), "");
  const auto& values = value["levelData"]["values"];
  ASSERT_EQ(values.size(), 50000u);
  EXPECT_EQ(values[49999]["status"], 1);
}

TEST(JsonText, AStopRequestCutsALongParseShortUnlessTheReaderMustFinish) {
  const std::string text = ArrayOfObjects(20000);
  {
    StopCheckScope stop(true);
    nlohmann::json value = 1;
    EXPECT_EQ(engine::ParseJsonText(text, value), engine::kJsonParseInterrupted);
    EXPECT_TRUE(value.is_null());
    EXPECT_GT(stopQuestions, 0);
  }
  {
    StopCheckScope stop(true);
    nlohmann::json value;
    EXPECT_EQ(engine::ParseJsonText(text, value, false), "");
    EXPECT_EQ(value["levelData"]["values"].size(), 20000u);
  }
  {
    StopCheckScope stop(false);
    nlohmann::json value;
    EXPECT_EQ(engine::ParseJsonText(text, value), "");
  }
}

TEST(JsonText, FaultsStillNameTheirPlace) {
  struct Case {
    std::string text;
    std::string fault;
  };
  const Case cases[] = {
      {R"({"a":[1,2,{"b":1e999}]})", "at /a/2/b:"},
      {R"({"a":[1,2,)", "malformed JSON:"},
      {std::string(150, '[') + std::string(150, ']'), "nested deeper than 100 levels at /0/0"},
      {R"({"a":1} trailing)", "malformed JSON:"},
  };
  for (const Case& c : cases) {
    nlohmann::json value = 1;
    std::string fault = engine::ParseJsonText(c.text, value);
    EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << c.text << " -> " << fault;
    EXPECT_TRUE(value.is_null());
  }
}
