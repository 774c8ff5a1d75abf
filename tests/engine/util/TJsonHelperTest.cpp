/*
 * Checks the TJsonHelper readers against one parsed document that holds every JSON type. Each row
 * reads one key as text, as an int and as a 64-bit int, and lists the result expected for each
 * read. Arrays, scalars, null and malformed text then go through the same readers, which are
 * expected to give empty results and never throw. A last test expects comments to be accepted and
 * an absurdly deep nesting to parse to null.
 */
#include <gtest/gtest.h>

#include <climits>

#include "util/TJsonHelper.h"

namespace {

// "huge" lies above INT64_MAX, so its row expects the 64-bit read to clamp there; "bigtext" checks
// that numeric strings past 32 bits are widened too.
const char* kDoc = R"({
  "text": "abc", "digits": "12", "word": "x12", "yes": true, "no": false,
  "small": 42, "negative": -7, "big": 1234567890123, "huge": 18446744073709551615,
  "real": 3.7, "nothing": null, "list": [1, 2], "object": {"a": 1},
  "ms": 1700000000123, "bigtext": "99999999999"
})";

TEST(TJsonHelperTest, ReadsEveryTypeWithoutThrowing) {
  Json::Value doc = TJsonHelper::Parse(kDoc);
  ASSERT_TRUE(doc.isObject());
  // One expected outcome per key: the string read, the int read and the 64-bit read, in that
  // order.
  struct Row {
    const char* key;
    const char* text;
    int number;
    int64_t wide;
  } rows[] = {
      {"text", "abc", 0, 0},
      {"digits", "12", 12, 12},
      {"word", "x12", 0, 0},
      {"yes", "1", 1, 1},
      {"no", "0", 0, 0},
      {"small", "42", 42, 42},
      {"negative", "-7", -7, -7},
      // Past 32 bits: the text and the wide read keep the value; the int clamps.
      {"big", "1234567890123", INT_MAX, 1234567890123LL},
      {"ms", "1700000000123", INT_MAX, 1700000000123LL},
      {"huge", "18446744073709551615", INT_MAX, INT64_MAX},
      {"bigtext", "99999999999", INT_MAX, 99999999999LL},
      {"real", "3.700000", 3, 3},
      {"nothing", "", 0, 0},
      {"list", "", 0, 0},
      {"object", "", 0, 0},
      {"absent", "", 0, 0},
  };
  // SCOPED_TRACE puts the key into any failure message, so a failing row can be found among the
  // sixteen.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    EXPECT_EQ(TJsonHelper::GetString(doc, r.key), r.text);
    EXPECT_EQ(TJsonHelper::GetInt(doc, r.key), r.number);
    EXPECT_EQ(TJsonHelper::GetInt64(doc, r.key), r.wide);
  }
  EXPECT_TRUE(TJsonHelper::HasMember(doc, "nothing"));
  EXPECT_FALSE(TJsonHelper::HasMember(doc, "absent"));
  // A field is given when it has a value, an empty one or false included; null is none.
  EXPECT_TRUE(TJsonHelper::HasValue(doc, "no"));
  EXPECT_TRUE(TJsonHelper::HasValue(doc, "list"));
  EXPECT_FALSE(TJsonHelper::HasValue(doc, "nothing"));
  EXPECT_FALSE(TJsonHelper::HasValue(doc, "absent"));
  // A top-level array with the key "0" must not be read as index 0, so member reads need an
  // object.
  EXPECT_FALSE(TJsonHelper::HasValue(TJsonHelper::Parse("[1]"), "0"));
  EXPECT_EQ(TJsonHelper::GetValue(doc, "list").size(), 2u);
  EXPECT_TRUE(TJsonHelper::GetValue(doc, "absent").isNull());
}

TEST(TJsonHelperTest, NonObjectsAndBadTextGiveEmptyValues) {
  // Member reads on arrays, numbers and strings would make jsoncpp throw.
  for (const char* text : {"[1,2,3]", "5", "\"s\"", "null", "", "{bad", "{\"a\":", "nonsense"}) {
    SCOPED_TRACE(text);
    Json::Value v = TJsonHelper::Parse(text);
    EXPECT_FALSE(TJsonHelper::HasMember(v, "a"));
    EXPECT_EQ(TJsonHelper::GetString(v, "a"), "");
    EXPECT_EQ(TJsonHelper::GetInt(v, "a"), 0);
    EXPECT_EQ(TJsonHelper::GetInt64(v, "a"), 0);
    EXPECT_TRUE(TJsonHelper::GetValue(v, "a").isNull());
  }
  // Broken text must give a null value, not a partly filled object.
  EXPECT_TRUE(TJsonHelper::Parse("{bad").isNull());
  EXPECT_TRUE(TJsonHelper::Parse("").isNull());
}

TEST(TJsonHelperTest, ParsesCommentsAndBoundsNesting) {
  Json::Value v = TJsonHelper::Parse("// note\n{\"a\": 1 /* why */}");
  EXPECT_EQ(TJsonHelper::GetInt(v, "a"), 1);
  // A hostile depth is refused, not followed down the stack.
  std::string deep(100000, '[');
  // One hundred thousand opening brackets and no closing ones: the parse must fail to null, not
  // recurse until it crashes.
  EXPECT_TRUE(TJsonHelper::Parse(deep).isNull());
}

}  // namespace
