/*
 * Helpers that carry values into SQL text and SQL text out to diagnostics: quote doubling for
 * literals, a clamped leading-number parser and a digits-only check for unquoted ids, and a masker
 * for log lines. The std::string overloads pass c_str() on, so a value ends at its first zero
 * byte.
 */
#include "db/SqlText.h"

#include <cstring>
#include <limits>

std::string SqlEscapeQuotes(const std::string& text) { return SqlEscapeQuotes(text.c_str()); }

std::string SqlEscapeQuotes(const char* text) {
  std::string out;
  if (!text) return out;
  size_t len = strlen(text);
  out.reserve(len + 8);
  for (size_t i = 0; i < len; ++i) {
    out.push_back(text[i]);
    // Each quote is written twice, so O'Brien becomes O''Brien.
    if (text[i] == '\'') out.push_back('\'');
  }
  return out;
}

std::string SqlQuoted(const std::string& text) { return "'" + SqlEscapeQuotes(text) + "'"; }

long long SqlLeadingNumber(const std::string& text) { return SqlLeadingNumber(text.c_str()); }

long long SqlLeadingNumber(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  unsigned long long value = 0;
  const unsigned long long limit =
      negative ? static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + 1
               : static_cast<unsigned long long>(std::numeric_limits<long long>::max());
  for (; *p >= '0' && *p <= '9'; ++p) {
    unsigned digit = static_cast<unsigned>(*p - '0');
    // Stops before value * 10 + digit would pass limit: 922337203685477580 followed by 8 exceeds
    // (limit - 8) / 10 and clamps, while followed by 7 it reaches the maximum exactly.
    if (value > (limit - digit) / 10) {
      value = limit;  // clamped
      break;
    }
    value = value * 10 + digit;
  }
  if (!negative) return static_cast<long long>(value);
  // That magnitude has no positive long long, so the minimum is returned directly rather than
  // negated.
  if (value == limit) return std::numeric_limits<long long>::min();
  return -static_cast<long long>(value);
}

bool SqlIsDecimalId(const std::string& text) {
  constexpr size_t kMaxDigits = 19;  // every such number fits a 64-bit integer column
  if (text.empty() || text.size() > kMaxDigits) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string SqlForLog(const std::string& sql) {
  auto isWordChar = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           (c & 0x80) != 0;
  };
  std::string out;
  out.reserve(sql.size());
  for (size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (c == '\'' || c == '"') {
      // To the closing quote; a doubled quote is one character of the text.
      size_t bytes = 0;
      size_t j = i + 1;
      // In 'it''s' the doubled quote skips one index but is counted once, giving 4 bytes; an
      // unclosed quote counts to the end of the statement.
      for (; j < sql.size(); ++j, ++bytes) {
        if (sql[j] != c) continue;
        if (j + 1 < sql.size() && sql[j + 1] == c) {
          ++j;
          continue;
        }
        break;
      }
      out += "<text " + std::to_string(bytes) + " bytes>";
      i = j;
    } else if (c >= '0' && c <= '9' && (i == 0 || !isWordChar(sql[i - 1]))) {
      size_t j = i;
      while (j < sql.size() && (isWordChar(sql[j]) || sql[j] == '.')) ++j;
      out += "<number " + std::to_string(j - i) + " digits>";
      i = j - 1;
    } else {
      out.push_back(c);
    }
  }
  return out;
}
