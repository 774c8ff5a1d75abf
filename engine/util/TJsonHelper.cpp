/*
 * Turns JSON text into jsoncpp values and reads members out of them without letting an exception
 * escape. Library calls sit in try blocks or follow a type check, and a failure becomes a null
 * value, an empty string or 0. Member is the one lookup that every member reader goes through.
 * GetString and GetInt then convert through ValueToString, and GetInt64 converts through
 * ValueToInt64. ParseAccepted is Parse followed by GetInt on "code".
 */
#include "util/TJsonHelper.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The member when value is an object holding it, else nullptr. jsoncpp asserts (throws)
// when a non-object is asked for a member, so the type is checked first.
const Json::Value* Member(const Json::Value& value, const std::string& key) {
  if (!value.isObject()) return nullptr;
  try {
    // find with a begin and end pointer returns the address of the member inside value, or nullptr
    // when there is none. The pointer is only good while value lives unchanged.
    return value.find(key.data(), key.data() + key.size());
  } catch (...) {
    return nullptr;
  }
}

// Reads an optional sign and the leading decimal digits. "12abc" gives 12, and text with no
// digits, such as "abc" or "", gives 0.
int64_t ParseInt64(const std::string& text) {
  errno = 0;
  long long n = strtoll(text.c_str(), nullptr, 10);  // saturates on overflow
  return static_cast<int64_t>(n);
}

int ClampToInt(int64_t n) {
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

}  // namespace

Json::Value TJsonHelper::Parse(const std::string& text) {
  try {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    // A text that does not parse gives a null value, and the error text is dropped.
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
      return Json::Value();
    }
    return root;
  } catch (...) {
    return Json::Value();
  }
}

Json::Value TJsonHelper::ParseAccepted(const std::string& text) {
  Json::Value root = Parse(text);
  // "code" goes through GetInt, so 1, "1", true and 1.5 all count as accepted. A missing code
  // reads as 0 and is refused.
  if (!root.isObject() || GetInt(root, "code") != 1) return Json::Value();
  return root;
}

std::string TJsonHelper::ToStyledText(const Json::Value& value) {
  try {
    Json::StreamWriterBuilder builder;
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
  } catch (...) {
    return std::string();
  }
}

bool TJsonHelper::HasMember(const Json::Value& value, const std::string& key) {
  return Member(value, key) != nullptr;
}

bool TJsonHelper::HasValue(const Json::Value& value, const std::string& key) {
  const Json::Value* member = Member(value, key);
  return member && !member->isNull();
}

const Json::Value* TJsonHelper::FindMember(const Json::Value& value, const std::string& key) {
  return Member(value, key);
}

Json::Value TJsonHelper::GetValue(const Json::Value& value, const std::string& key) {
  const Json::Value* member = Member(value, key);
  return member ? *member : Json::Value();
}

std::string TJsonHelper::ValueToString(const Json::Value& value) {
  char buf[64];
  try {
    switch (value.type()) {
      case Json::stringValue:
        return value.asString();
      case Json::intValue:
        snprintf(buf, sizeof(buf), "%lld", static_cast<long long>(value.asLargestInt()));
        return buf;
      case Json::uintValue:
        snprintf(buf, sizeof(buf), "%llu", static_cast<unsigned long long>(value.asLargestUInt()));
        return buf;
      case Json::booleanValue:
        // Booleans come out as "1" or "0", so GetInt reads them as the numbers 1 and 0.
        return value.asBool() ? "1" : "0";
      case Json::realValue:
        // "%f" writes six decimals: 2.5 becomes "2.500000", which GetInt then reads back as 2.
        snprintf(buf, sizeof(buf), "%f", value.asDouble());
        return buf;
      default:
        return std::string();
    }
  } catch (...) {
    return std::string();
  }
}

int64_t TJsonHelper::ValueToInt64(const Json::Value& value) {
  try {
    switch (value.type()) {
      case Json::intValue:
        return value.asLargestInt();
      case Json::uintValue: {
        Json::LargestUInt u = value.asLargestUInt();
        // An unsigned value above INT64_MAX, such as 2^63, clamps to INT64_MAX instead of wrapping
        // to a negative number.
        return u > static_cast<Json::LargestUInt>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
      }
      case Json::booleanValue:
        return value.asBool() ? 1 : 0;
      case Json::realValue: {
        double d = value.asDouble();
        // NaN is the only double that differs from itself, and it gives 0.
        if (!(d == d)) return 0;
        // 9.2e18 lies just under INT64_MAX (about 9.22e18), so any double that reaches the cast
        // fits in int64. For example, 1e19 gives INT64_MAX.
        if (d >= 9.2e18) return INT64_MAX;
        if (d <= -9.2e18) return INT64_MIN;
        return static_cast<int64_t>(d);
      }
      case Json::stringValue:
        // Strings are read by their leading digits: "42" gives 42 and "x" gives 0.
        return ParseInt64(value.asString());
      default:
        return 0;
    }
  } catch (...) {
    return 0;
  }
}

std::string TJsonHelper::GetString(const Json::Value& value, const std::string& key) {
  const Json::Value* member = Member(value, key);
  return member ? ValueToString(*member) : std::string();
}

int TJsonHelper::GetInt(const Json::Value& value, const std::string& key) {
  const Json::Value* member = Member(value, key);
  if (!member) return 0;
  // Booleans are checked before the text path. Both paths give 1 or 0.
  if (member->isBool()) return member->asBool() ? 1 : 0;
  // Every other type goes through its text form. A real 3.9 becomes "3.900000" and then 3. A uint
  // 5000000000 clamps to INT_MAX. The string "-7" gives -7. Arrays, objects and null give "" and
  // so 0.
  return ClampToInt(ParseInt64(ValueToString(*member)));
}

int64_t TJsonHelper::GetInt64(const Json::Value& value, const std::string& key) {
  const Json::Value* member = Member(value, key);
  return member ? ValueToInt64(*member) : 0;
}
