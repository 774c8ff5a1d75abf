/*
 * Builds JSON bodies for group requests and sends them through the engine singleton, either as a
 * group command or as a post to a path the engine turns into a URL. Each sender stamps a new
 * transid, takes a fresh dialog id and returns it so the answer can be matched.
 */
#include "contacts/ImGroupCommand.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include "shell/ImUiInterface.h"

namespace ImGroupCommand {

// Empty accounts are skipped: ["a", "", "b"] gives [{"id":"a"}, {"id":"b"}].
QVariantList accounts(const QStringList& list) {
  QVariantList array;
  for (const QString& account : list) {
    if (account.isEmpty()) continue;
    array.append(QVariantMap{{QStringLiteral("id"), account}});
  }
  return array;
}

QByteArray body(QVariantMap keys) {
  keys.insert(QStringLiteral("transid"),
              QString::fromUtf8(ImUiInterface::instance()->NewTransID("")));
  return QJsonDocument(QJsonObject::fromVariantMap(keys)).toJson(QJsonDocument::Indented);
}

int send(const QString& cmd, QVariantMap keys, bool withLanguage) {
  ImUiInterface* engine = ImUiInterface::instance();
  const int did = engine->CreateDialogID();
  // Both keys go in after the caller's keys, so "language" and "cmd" replace any caller key of the
  // same name.
  if (withLanguage) keys.insert(QStringLiteral("language"), QStringLiteral("zh-CN"));
  keys.insert(QStringLiteral("cmd"), cmd);
  const QByteArray text = body(keys);
  // Bodies carry join codes, names and introductions: only the word is logged.
  qDebug() << Q_FUNC_INFO << did << cmd;
  engine->GroupCommand(did, text.constData());
  return did;
}

int post(const QString& path, const QVariantMap& keys) {
  ImUiInterface* engine = ImUiInterface::instance();
  const int did = engine->CreateDialogID();
  const QByteArray url = engine->getUrl(path).toUtf8();
  const QByteArray text = body(keys);
  qDebug() << Q_FUNC_INFO << did << path << "keys:" << keys.keys();
  engine->SendPost(did, url.constData(), text.constData());
  return did;
}

// Refused only when result.cmd exists, is not null and is not "OK"; a reply lacking either key
// counts as not refused.
bool refusedByWord(const QJsonObject& reply) {
  const QJsonValue word =
      reply.value(QLatin1String("result")).toObject().value(QLatin1String("cmd"));
  return !word.isUndefined() && !word.isNull() &&
         word.toVariant().toString() != QLatin1String("OK");
}

}  // namespace ImGroupCommand
