/*
 * Resolves the name a message sender is shown by, asking several sources in turn: the user's own
 * name, the engine's stored user details, the message's nick, the friend list, and the group's
 * member nicks. Group and one-to-one conversations ask these in different orders. The remark
 * parser reads the sender's nick from a message's JSON remark. The two arrival calls only forward
 * to the namesArrived signal so that shown names can be looked up again.
 */
#include "contacts/ImPersonNames.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "contacts/ImContactsManager.h"
#include "contacts/ImUserEntity.h"
#include "shell/ImSqlText.h"
#include "shell/ImUiInterface.h"
#include "shell/VExitCleanup.h"

namespace {
// A copy at once: the engine's text is recycled by later calls.
QString Text(const char* engineText) { return QString::fromUtf8(engineText ? engineText : ""); }

QString StoredName(const QString& account) {
  return Text(ImUiInterface::instance()->GetUserInfo(account.toStdString(), 0));
}

QString FriendName(const QString& account) {
  const ImUserEntity* user = ImContactsManager::instance()->getUserEntity(account);
  return user ? user->name() : QString();
}

QString MemberName(const QString& account, const QString& group) {
  ImUiInterface* engine = ImUiInterface::instance();
  // Rows with an empty nick are filtered out here, so a member without a group nick yields an
  // empty string and the caller moves on to the next source.
  const long set =
      engine->DBSelectSql((QStringLiteral("select nick from nq_groupuser where groupid=") +
                           ImSqlText::quoted(group) + QStringLiteral(" and account=") +
                           ImSqlText::quoted(account) + QStringLiteral(" and nick<>'' limit 1"))
                              .toUtf8()
                              .constData());
  const QString nick =
      engine->DBGetRecordCount(set) > 0 ? Text(engine->DBGetStrValue(set, 0, 0)) : QString();
  engine->DBRelease(set);
  return nick;
}
}  // namespace

ImPersonNames* ImPersonNames::instance() {
  static ImPersonNames* s_instance = nullptr;
  return VExitCleanup::singleton(s_instance, [] { return new ImPersonNames; });
}

QString ImPersonNames::senderName(const QString& account, bool own, const QString& messageNick,
                                  const QString& group) {
  if (own) {
    const QString mine = Text(ImUiInterface::instance()->GetMyName());
    // An empty own name does not stop here; it falls through to the account-based lookups below.
    if (!mine.isEmpty()) return mine;
  }
  if (account.isEmpty()) return messageNick;
  // Each source is asked only when the ones before it know nothing.
  QString name;
  if (group.isEmpty()) {
    name = StoredName(account);
    if (name.isEmpty()) name = messageNick;
    if (name.isEmpty()) name = FriendName(account);
  } else {
    name = messageNick;
    if (name.isEmpty()) name = FriendName(account);
    if (name.isEmpty()) name = MemberName(account, group);
    if (name.isEmpty()) name = StoredName(account);
  }
  // Falling back to the account means that, for example, an account "a1" no source knows is shown
  // as "a1".
  return name.isEmpty() ? account : name;
}

QString ImPersonNames::remarkNick(const QString& remark) {
  if (remark.isEmpty()) return QString();
  // Invalid JSON, or a remark with no "from" object or no "nick" in it, gives an empty object
  // chain and so returns an empty string.
  const QJsonDocument document = QJsonDocument::fromJson(remark.toUtf8());
  return document.object()
      .value(QStringLiteral("from"))
      .toObject()
      .value(QStringLiteral("nick"))
      .toVariant()
      .toString();
}

void ImPersonNames::membersArrived(const QString& group) {
  // An empty group is not announced, since an empty group in the signal would mean no group at
  // all.
  if (!group.isEmpty()) emit namesArrived(group, QString());
}

void ImPersonNames::detailsArrived(const QString& account) {
  emit namesArrived(QString(), account);
}
