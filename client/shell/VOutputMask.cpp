#include "shell/VOutputMask.h"

#include <QRegularExpression>
#include <QStringList>
#include <atomic>

namespace {
std::atomic<QtMessageHandler> g_next{nullptr};

QString Pattern() {
  // A scheme other than the program's own resources.
  const QString scheme = QStringLiteral(R"x((?!qrc:)[A-Za-z][A-Za-z0-9+.\-]*://)x");
  // The last character of an unquoted path or address: not the punctuation of the
  // sentence around it.
  const QString last = QStringLiteral(R"x([^\s'"<>.,;:!?)\]])x");
  const QString hex = QStringLiteral("[0-9A-Fa-f]{1,4}");
  const QString hexes = QStringLiteral("%1(?::%1)*").arg(hex);
  return QStringList{
      // Quoted, a path or address may hold spaces (a sender's file name does).
      QStringLiteral(R"x((?<quote>['"])(?<quoted>(?:%1|~?/)[^'"\n]*)\k<quote>)x").arg(scheme),
      QStringLiteral(R"x((?<url>\b%1[^\s'"<>]*%2))x").arg(scheme, last),
      QStringLiteral(R"x((?<account>[\w.+\-]+@[\w\-]+(?:\.[\w\-]+)+))x"),
      // A path starts a word: "qrc:/x" and "a/b" are none.
      QStringLiteral(R"x((?<path>(?<![^\s(\[=,])~?/[^\s'"<>]*%1))x").arg(last),
      // IPv6 (with "::" or all eight groups), then IPv4 with its port.
      QStringLiteral(R"x((?<![\w:.])(?:%1::(?:%1)?|::%1|(?:%2:){7}%2)(?![\w:]))x").arg(hexes, hex),
      QStringLiteral(R"x((?<![\w.])\d{1,3}(?:\.\d{1,3}){3}(?::\d{1,5})?(?![\w.]))x"),
  }
      .join(QLatin1Char('|'));
}

QString Told(const char* kind, const QString& text) {
  return QStringLiteral("[%1 length %2]").arg(QLatin1String(kind)).arg(text.size());
}

void Handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (QtMessageHandler next = g_next.load()) next(type, context, VOutputMask::masked(text));
}
}  // namespace

QtMessageHandler VOutputMask::install() {
  const QtMessageHandler before = qInstallMessageHandler(Handler);
  g_next.store(before);
  return before;
}

QString VOutputMask::masked(const QString& line) {
  // Engine threads write too: each thread has its own.
  thread_local const QRegularExpression pattern(Pattern(),
                                                QRegularExpression::UseUnicodePropertiesOption);
  QString result;
  int done = 0;
  for (auto it = pattern.globalMatch(line); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    result += line.midRef(done, match.capturedStart() - done);
    if (match.capturedStart(QStringLiteral("quoted")) >= 0) {
      const QString quoted = match.captured(QStringLiteral("quoted"));
      const QString quote = match.captured(QStringLiteral("quote"));
      result +=
          quote + Told(quoted.contains(QLatin1String("://")) ? "url" : "path", quoted) + quote;
    } else if (match.capturedStart(QStringLiteral("url")) >= 0) {
      result += Told("url", match.captured());
    } else if (match.capturedStart(QStringLiteral("account")) >= 0) {
      result += Told("account", match.captured());
    } else if (match.capturedStart(QStringLiteral("path")) >= 0) {
      result += Told("path", match.captured());
    } else {
      result += Told("address", match.captured());
    }
    done = match.capturedEnd();
  }
  if (done == 0) return line;
  result += line.midRef(done);
  return result;
}
