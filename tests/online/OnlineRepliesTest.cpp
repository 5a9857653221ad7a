// The server's reply formats as the client reads them: what is taken, what means no data, and what
// is refused whole.
#include <gtest/gtest.h>

#include "game/online/OnlineReplies.h"

namespace vt {
namespace {

// Feeds literal reply bodies to the parsers and checks what comes back, with no server or game
// state involved. A list reply yields a kind with its rows and, when broken, a reason; the reward,
// mission, challenge and store parsers yield a value that is absent on refusal, and the bundle
// version falls back to 0. The tests share just this well-formed nine-field row, which the list
// cases extend into bodies with two rows, ten fields or trailing garbage.
const char* kRow = "Ann;Null;500;450;2817;93784;12;3;DE";

TEST(OnlineReplies, ListRowsAreTakenInOrderWithEveryField) {
  // The first row ends in CR LF and the second in two line feeds, so neither the CR nor the blank
  // last line may turn into data.
  ListReply r =
      ParseList(std::string(kRow) + "\r\nBob;http://a.example/b.jpg;900;100;2817;93784;7;0;Null\n\n");
  ASSERT_EQ(r.kind, ListReply::Kind::rows);
  ASSERT_EQ(r.rows.size(), 2u);
  const LeaderboardRow& a = r.rows[0];
  EXPECT_EQ(a.name, "Ann");
  EXPECT_EQ(a.avatar, "Null");
  EXPECT_EQ(a.best, 500);
  EXPECT_EQ(a.shown, 450);
  EXPECT_EQ(a.week, 2817);
  EXPECT_EQ(a.secondsLeft, 93784);
  EXPECT_EQ(a.id, "12");
  EXPECT_EQ(a.likes, 3);
  EXPECT_EQ(a.country, "DE");
  EXPECT_EQ(r.rows[1].avatar, "http://a.example/b.jpg");
}

TEST(OnlineReplies, ListRepliesThatAreNoDataOrBroken) {
  struct Case {
    const char* what;
    std::string body;
    ListReply::Kind kind;
  };
  const Case cases[] = {
      {"null", "null", ListReply::Kind::noData},
      {"null with a line feed", "null\n", ListReply::Kind::noData},
      {"empty", "", ListReply::Kind::noData},
      {"an HTML page", "<html><body>404 Not Found</body></html>", ListReply::Kind::broken},
      {"eight fields", "Ann;Null;500;450;2817;93784;12;3", ListReply::Kind::broken},
      {"ten fields", std::string(kRow) + ";x", ListReply::Kind::broken},
      {"a score that is not a number", "Ann;Null;5e2;450;2817;93784;12;3;DE", ListReply::Kind::broken},
      {"a negative like count", "Ann;Null;500;450;2817;93784;12;-1;DE", ListReply::Kind::broken},
      {"a CR inside a field", "An\rn;Null;500;450;2817;93784;12;3;DE", ListReply::Kind::broken},
      {"a javascript avatar", "Ann;javascript:x;500;450;2817;93784;12;3;DE", ListReply::Kind::broken},
      {"a lower-case country", "Ann;Null;500;450;2817;93784;12;3;de", ListReply::Kind::broken},
      {"one good row then garbage", std::string(kRow) + "\n\x01\x02garbage", ListReply::Kind::broken},
  };
  for (const Case& c : cases) {
    ListReply r = ParseList(c.body);
    EXPECT_EQ(r.kind, c.kind) << c.what;
    // This matters most for the good row followed by garbage: the row already read is dropped too,
    // so a caller is not handed half a list.
    EXPECT_TRUE(r.rows.empty()) << c.what;
    if (c.kind == ListReply::Kind::broken) {
      EXPECT_FALSE(r.why.empty()) << c.what;
    }
  }
}

TEST(OnlineReplies, RewardRecordAndThePlaceItPays) {
  // The fields are the week, three ids, their three claimed flags and the player's own id. Here 12
  // is the second id and its flag is 0, hence place 2.
  auto r = ParseRewardRecord("2816;5,12,9;1,0,0;12\n");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->week, "2816");
  EXPECT_EQ(RewardPlace(*r), 2);  // the player's id at place 2, not yet claimed

  struct Case {
    const char* body;
    int place;
  };
  // A flag of 1 at the player's place gives 0, and so does an id that is not among the three.
  const Case places[] = {
      {"2816;12,5,9;0,0,0;12", 1},  {"2816;5,9,12;0,0,0;12", 3},  {"2816;5,12,9;0,1,0;12", 0},
      {"2816;-1,-1,-1;0,0,0;0", 0}, {"2816;12,12,9;0,0,0;12", 2},  // a later place wins
  };
  for (const Case& c : places) {
    auto rec = ParseRewardRecord(c.body);
    ASSERT_TRUE(rec) << c.body;
    EXPECT_EQ(RewardPlace(*rec), c.place) << c.body;
  }
  for (const char* bad : {"", "null", "2816;5,12;0,0,0;12", "2816;5,12,9;0,2,0;12", "x;5,12,9;0,0,0;12",
                          "<html>", "2816;5,12,9;0,0,0;12;extra"})
    EXPECT_FALSE(ParseRewardRecord(bad)) << bad;
}

TEST(OnlineReplies, DayRecordsStoreAndVersion) {
  EXPECT_EQ(ParseMission("M13;2026-01-01;0;14;2;2\n").value_or(""), "M13;2026-01-01;0;14;2;2");
  // The last body has six fields, so counting fields alone would not refuse it.
  for (const char* bad :
       {"", "null", "M13;2026-01-01;0;14;2", "M13;d;0;0;2;2", "M13;d;x;14;2;2", "<b>a;b;1;1;1;1</b>"})
    EXPECT_FALSE(ParseMission(bad)) << bad;
  EXPECT_EQ(ParseChallenge("C12;2026-01-01;JUMP;0;1500,4000").value_or(""),
            "C12;2026-01-01;JUMP;0;1500,4000");
  // The two closing numbers must rise: 1500,4000 is taken and 4000,1500 is not.
  for (const char* bad :
       {"", "C12;d;JUMP;0;4000,1500", "C12;d;JU MP;0;1,2", "C12;d;;0;1,2", "C12;d;JUMP;0;1"})
    EXPECT_FALSE(ParseChallenge(bad)) << bad;

  EXPECT_TRUE(IsDone("Done\n"));
  EXPECT_FALSE(IsDone("Done, maybe"));
  EXPECT_FALSE(IsDone("<p>Done</p>"));

  // The fallback "x" separates a refused address from an accepted empty one, which the next line
  // expects.
  EXPECT_EQ(ParseStoreAddress("https://store.example/game\n").value_or("x"), "https://store.example/game");
  EXPECT_EQ(ParseStoreAddress("").value_or("x"), "");
  EXPECT_FALSE(ParseStoreAddress("file:///etc/passwd"));
  EXPECT_FALSE(ParseStoreAddress("https://a.example/x y"));

  EXPECT_EQ(ParseBundleVersion("version: 7"), 7);
  EXPECT_EQ(ParseBundleVersion("version: seven"), 0);
  EXPECT_EQ(ParseBundleVersion(""), 0);
}

}  // namespace
}  // namespace vt
