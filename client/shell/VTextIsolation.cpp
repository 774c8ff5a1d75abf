#include "shell/VTextIsolation.h"

namespace {
constexpr QChar kLeftToRightIsolate(0x2066);
constexpr QChar kRightToLeftIsolate(0x2067);
constexpr QChar kFirstStrongIsolate(0x2068);
constexpr QChar kPopDirectionalIsolate(0x2069);
constexpr QChar kParagraphSeparator(0x2029);

// One line: isolates the text leaves open are closed, and a closing one without its
// opening is dropped, as either would end the run early or carry it on.
void AppendIsolatedLine(const QStringRef& line, QString* shown) {
  if (line.isEmpty()) return;
  shown->append(kFirstStrongIsolate);
  int open = 0;
  for (const QChar c : line) {
    if (c == kLeftToRightIsolate || c == kRightToLeftIsolate || c == kFirstStrongIsolate) {
      ++open;
    } else if (c == kPopDirectionalIsolate) {
      if (open == 0) continue;
      --open;
    }
    shown->append(c);
  }
  for (; open > 0; --open) shown->append(kPopDirectionalIsolate);
  shown->append(kPopDirectionalIsolate);
}

// Whether a character of this class is right to left or turns the direction of others.
bool TurnsDirection(QChar::Direction direction) {
  switch (direction) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
      return true;
    default:
      return false;
  }
}

bool EndsParagraph(QChar c) {
  return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == kParagraphSeparator;
}
}  // namespace

namespace VTextIsolation {

// A paragraph's end closes every run: each line is isolated on its own.
QString isolate(const QString& text) {
  QString shown;
  shown.reserve(text.size() + 2);
  int start = 0;
  for (int i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !EndsParagraph(text.at(i))) continue;
    AppendIsolatedLine(text.midRef(start, i - start), &shown);
    if (i < text.size()) shown.append(text.at(i));
    start = i + 1;
  }
  return shown;
}

QString isolateRightToLeft(const QString& text) {
  // A character outside the basic plane is looked at whole, not by its halves.
  for (int i = 0; i < text.size(); ++i) {
    uint code = text.at(i).unicode();
    if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
      ++i;
    }
    if (TurnsDirection(QChar::direction(code))) return isolate(text);
  }
  return text;
}

}  // namespace VTextIsolation
