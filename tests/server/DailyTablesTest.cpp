/*
 * Checks how the daily mission and challenge tables are loaded from two JSON files in a directory,
 * and the semicolon-separated records they give for a day number. One test walks thirty days of
 * the shipped tables; the other writes small tables to scratch directories, broken ones first and
 * then a good pair. Load reports problems through the caller's error list, and an empty list marks
 * a good load, so both tests look at it before they use a table.
 */
#include <gtest/gtest.h>

#include <set>

#include "ServerTestText.h"
#include "server/Calendar.h"
#include "server/DailyTables.h"
#include "tests/platform/ScratchDir.h"

namespace vt::server {
namespace {

TEST(DailyTables, ShippedTablesLoadAndGiveWellFormedRecords) {
  std::vector<std::string> errors;
  DailyTables tables = DailyTables::Load(std::filesystem::path(VT_CONTENT_DIR) / "online", errors);
  // The message is built only when the check fails, so front() is not called on an empty list.
  ASSERT_TRUE(errors.empty()) << errors.front();
  std::set<std::string> missions, challenges;
  const int64_t day = DayNumber(1766966400);
  for (int64_t d = day; d < day + 30; ++d) {
    auto m = Split(tables.MissionOf(d), ';');
    // Must be fatal: m[1] below would read past the end of a shorter record.
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[1], DayText(d));
    auto c = Split(tables.ChallengeOf(d), ';');
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(Split(c[4], ',').size(), 2u);
    missions.insert(m[0]);
    challenges.insert(c[0]);
  }
  // The same day gives the same record on every server; a month shows several.
  EXPECT_EQ(tables.MissionOf(day), tables.MissionOf(day));
  EXPECT_GT(missions.size(), 5u);
  EXPECT_GT(challenges.size(), 5u);
}

TEST(DailyTables, BrokenTablesNameEveryProblem) {
  const std::string goodMissions = R"({"tokenKinds": 2, "missions": [{"id": "M1", "token": 1, "count": 5,
      "reward": 0, "amount": 100}]})";
  const std::string goodChallenges =
      R"({"challenges": [{"id": "C1", "word": "VOLT", "reward": 1, "min": 1, "max": 3}]})";
  // A case breaks one rule in one file and takes a good copy of the other, so the first error must
  // come from the broken one. expected is a piece of that error, often the JSON key in its quotes.
  // Token 2 fails with tokenKinds 2 because kinds count from 0; min 3 with max 3 fails because the
  // range is empty.
  struct Case {
    const char* what;
    std::string missions, challenges, expected;
  } cases[] = {
      {"token past the kinds", R"({"tokenKinds": 2, "missions": [{"id": "M1", "token": 2, "count": 5,
          "reward": 0, "amount": 100}]})",
       goodChallenges, "\"token\""},
      {"unknown reward kind", R"({"tokenKinds": 2, "missions": [{"id": "M1", "token": 0, "count": 5,
          "reward": 7, "amount": 100}]})",
       goodChallenges, "\"reward\""},
      {"head starts past the stock", R"({"tokenKinds": 2, "missions": [{"id": "M1", "token": 0,
          "count": 5, "reward": 3, "amount": 11}]})",
       goodChallenges, "\"amount\""},
      {"id twice", R"({"tokenKinds": 2, "missions": [{"id": "M1", "token": 0, "count": 5, "reward": 0,
          "amount": 100}, {"id": "M1", "token": 1, "count": 5, "reward": 0, "amount": 100}]})",
       goodChallenges, "used twice"},
      {"separator in an id", R"({"tokenKinds": 2, "missions": [{"id": "M;1", "token": 0, "count": 5,
          "reward": 0, "amount": 100}]})",
       goodChallenges, "\"id\""},
      {"empty list", R"({"tokenKinds": 2, "missions": []})", goodChallenges, "\"missions\""},
      {"not JSON", "{", goodChallenges, "not a JSON object"},
      {"lower-case word", goodMissions,
       R"({"challenges": [{"id": "C1", "word": "volt", "reward": 1, "min": 1, "max": 3}]})", "\"word\""},
      {"empty range", goodMissions,
       R"({"challenges": [{"id": "C1", "word": "VOLT", "reward": 1, "min": 3, "max": 3}]})", "\"max\""},
  };
  for (const auto& c : cases) {
    // A new directory per case keeps one case's files from being read by the next.
    ScratchDir dir;
    WriteFile(dir / "missions.json", c.missions);
    WriteFile(dir / "challenges.json", c.challenges);
    std::vector<std::string> errors;
    DailyTables::Load(dir.path(), errors);
    ASSERT_FALSE(errors.empty()) << c.what;
    EXPECT_NE(errors.front().find(c.expected), std::string::npos) << c.what << ": " << errors.front();
  }
  ScratchDir good;
  WriteFile(good / "missions.json", goodMissions);
  WriteFile(good / "challenges.json", goodChallenges);
  std::vector<std::string> errors;
  DailyTables tables = DailyTables::Load(good.path(), errors);
  EXPECT_TRUE(errors.empty());
  // Day 0 is 1970-01-01, and a table with one entry must give that entry. The fields are id, day,
  // token, count, reward and amount.
  EXPECT_EQ(tables.MissionOf(0), "M1;1970-01-01;1;5;0;100");
  // min and max share the last field, joined by a comma, so the record splits into five fields at
  // the semicolons.
  EXPECT_EQ(tables.ChallengeOf(0), "C1;1970-01-01;VOLT;1;1,3");
}

}  // namespace
}  // namespace vt::server
