// Group notices: the small JSON object of a group notification turned into the
// one line the chat view and the conversation list show. The names in it are
// other users' texts: each is shown as an isolated run.
#include <QStringList>
#include <initializer_list>

#include "contacts/ImPersonNames.h"
#include "conversations/ImMsgEntity.h"
#include "conversations/ImSessionManager.h"
#include "conversations/ImSessionManagerPrivate.h"
#include "shell/ImUiInterface.h"
#include "shell/VTextIsolation.h"
#include "shell/VTranslator.h"

namespace {

QString T(const char* key) { return VTranslator::instance()->getString(QLatin1String(key)); }

// One line from the text of its kind with the names put in, each in the place its
// language gives it. One pass: a name that reads "%2" stays as it is.
QString Line(const char* key, const QString& a1 = QString(), const QString& a2 = QString(),
             const QString& a3 = QString()) {
  const QString text = T(key);
  QString line;
  if (text.contains(QLatin1String("%3")))
    line = text.arg(a1, a2, a3);
  else if (text.contains(QLatin1String("%2")))
    line = text.arg(a1, a2);
  else if (text.contains(QLatin1String("%1")))
    line = text.arg(a1);
  else
    line = text;
  // A name the notice left out leaves no space at the edge of the line.
  return line.trimmed();
}

// A member a notice names: its nick; without one (a member who joined by code has
// none), the name the store knows for the account, in the group or as a contact;
// else the account itself.
QString MemberName(const QString& nick, const QString& account, const QString& groupid) {
  if (!nick.isEmpty() || account.isEmpty()) return VTextIsolation::isolate(nick);
  return VTextIsolation::isolate(ImPersonNames::senderName(account, false, QString(), groupid));
}

QString GroupOf(const QVariantMap& notice) {
  return notice.value(QStringLiteral("groupid")).toString();
}

// The member who acted.
QString ActorName(const QVariantMap& notice) {
  return MemberName(notice.value(QStringLiteral("nick")).toString(),
                    notice.value(QStringLiteral("userid")).toString(), GroupOf(notice));
}

// The members a notice names: a text, or a list of {"id", "nick"}.
QString MemberNames(const QVariantMap& notice) {
  const QVariant members = notice.value(QStringLiteral("members"));
  if (members.type() != QVariant::List) return VTextIsolation::isolate(members.toString());
  QStringList names;
  for (const QVariant& member : members.toList()) {
    const QVariantMap entry = member.toMap();
    names << MemberName(entry.value(QStringLiteral("nick")).toString(),
                        entry.value(QStringLiteral("id")).toString(), GroupOf(notice));
  }
  return names.join(QStringLiteral(", "));
}

// Notices about several members: the long form names the count, the short one not.
QString MembersLine(const QVariantMap& notice, const char* prefix) {
  const QString members = MemberNames(notice);
  const QString nick = ActorName(notice);
  const int count = notice.value(QStringLiteral("count")).toInt();
  const QByteArray p(prefix);
  if (count >= 3) return Line((p + "1").constData(), members, QString::number(count), nick);
  return Line((p + "4").constData(), members, nick);
}

struct BanSwitch {
  const char* field;
  const char* off;
  const char* on;
};

// The first switch a "groupban" notice sets; null when it sets none.
const BanSwitch* GroupBanSwitch(const QVariantMap& notice) {
  static const BanSwitch kSwitches[] = {
      {"banall", "hint_qyjcjygz", "hint_qyjygz"},
      {"banurl", "hint_gblqyjzfslj", "hint_kqlqyjzfslj"},
      {"banpic", "hint_gblqyjzfstp", "hint_kqlqyjzfstp"},
      {"banscreenshot", "hint_gblqyjzjp", "hint_kqlqyjzjp"},
  };
  for (const BanSwitch& s : kSwitches) {
    const QVariant value = notice.value(QLatin1String(s.field));
    if (value.isValid() && !value.isNull()) return &s;
  }
  return nullptr;
}

QString GroupBanLine(const QVariantMap& notice, const QString& nick) {
  const BanSwitch* s = GroupBanSwitch(notice);
  if (!s) return QString();
  return Line(notice.value(QLatin1String(s->field)).toInt() == 0 ? s->off : s->on, nick);
}

// Any thread: the counters worker asks too.
bool HasLine(const QVariantMap& notice) {
  const QString type = notice.value(QStringLiteral("notify")).toString();
  // A "set" that did not rename the group (its introduction, picture or join type
  // changed), an invitation and a ban notice that sets no switch have no line.
  if (type == QLatin1String("set")) return notice.contains(QStringLiteral("groupname"));
  if (type == QLatin1String("invite")) return false;
  if (type == QLatin1String("groupban")) return GroupBanSwitch(notice) != nullptr;
  return true;
}

}  // namespace

bool ImSessionManager::noticeHasLine(const QString& content) {
  return HasLine(ImUiInterface::instance()->convJsonToVariantMap(content));
}

QString ImSessionManager::getGroupNotifyContent(const QString& content) {
  const QVariantMap notice = ImUiInterface::instance()->convJsonToVariantMap(content);
  const QString type = notice.value(QStringLiteral("notify")).toString();
  if (!HasLine(notice)) return QString();
  const QString nick = ActorName(notice);
  const QString groupname =
      VTextIsolation::isolate(notice.value(QStringLiteral("groupname")).toString());

  if (type == QLatin1String("create")) return Line("hint_cjqtz", nick);
  if (type == QLatin1String("set")) return Line("hint_qcsgxtz", nick, groupname);
  if (type == QLatin1String("join")) {
    if (notice.value(QStringLiteral("userid")).toString() == myAccount())
      return Line("hint_rqtz1", groupname);
    return Line("hint_rqtz3", nick);
  }
  if (type == QLatin1String("nick")) return Line("hint_ncxgtz", nick);
  if (type == QLatin1String("leave")) return Line("hint_lqtz", nick);
  if (type == QLatin1String("destroy")) return Line("hint_qjstz", nick);
  if (type == QLatin1String("code"))
    return Line("hint_klbg1", nick, notice.value(QStringLiteral("code")).toString());
  if (type == QLatin1String("grantowner")) return T("hint_bfyqz");
  if (type == QLatin1String("changeowner")) {
    const QVariantList members = notice.value(QStringLiteral("members")).toList();
    const QVariantMap first = members.isEmpty() ? QVariantMap() : members.first().toMap();
    const QString owner = MemberName(first.value(QStringLiteral("nick")).toString(),
                                     first.value(QStringLiteral("id")).toString(), GroupOf(notice));
    return owner.isEmpty() ? T("hint_qzbg0") : Line("hint_qzbg", owner);
  }
  if (type == QLatin1String("grantadmin")) return T("hint_bfygly");
  if (type == QLatin1String("changeadmin")) return T("hint_glygg");
  if (type == QLatin1String("grantmember")) return T("hint_bfycy");
  if (type == QLatin1String("changemember")) return T("hint_cybg");
  if (type == QLatin1String("banall")) return T("hint_qyjygz");
  if (type == QLatin1String("allowall")) return T("hint_qyjcjygz");
  if (type == QLatin1String("ban")) return Line("hint_bjygz1", nick);
  if (type == QLatin1String("allow")) return Line("hint_jcjygz1", nick);
  if (type == QLatin1String("banuser")) return MembersLine(notice, "hint_ygbjygz");
  if (type == QLatin1String("allowuser")) return MembersLine(notice, "hint_yhjcjytz");
  if (type == QLatin1String("add")) return Line("hint_bjrq", groupname);
  if (type == QLatin1String("addeduser")) return MembersLine(notice, "hint_yhbjrq");
  if (type == QLatin1String("removeuser")) return MembersLine(notice, "hint_cybsctz");
  if (type == QLatin1String("remove")) return Line("hint_cybsc1", nick);
  if (type == QLatin1String("addchild")) {
    return Line("hint_czzqtz1",
                VTextIsolation::isolate(notice.value(QStringLiteral("childname")).toString()));
  }
  if (type == QLatin1String("groupban")) return GroupBanLine(notice, nick);
  if (type == QLatin1String("screenshot")) return Line("hint_syljp", nick);
  return T("hint_bzcglx");
}

void ImSessionManager::retranslateRows() {
  for (ImMsgEntity* item : qAsConst(d->msgMap)) {
    switch (item->msgtype()) {
      case 6:
        item->setContent(
            getGroupNotifyContent(ImSessionManagerPrivate::storedField(item->id(), "content")));
        break;
      case 7:
        item->setContent(T("hint_sdhbqzsjsck"));
        break;
      case 9:
        item->setContent(ImSessionManagerPrivate::recallNoticeLine(
            item->sendflag(), ImSessionManagerPrivate::storedField(item->id(), "content").toInt(),
            item->name()));
        break;
      default:
        break;
    }
  }
}

void ImSessionManager::renameSenders(const QString& group, const QString& account) {
  const QString open = d->currentSessionId;
  if (open.isEmpty() || (!group.isEmpty() && group != open)) return;
  const QString inGroup = d->currentSessionType == 1 ? open : QString();
  bool renamed = false;
  for (ImMsgEntity* item : qAsConst(d->msgMap)) {
    if (!account.isEmpty() && item->fromuser() != account) continue;
    const QString name =
        ImPersonNames::senderName(item->fromuser(), item->sendflag() == 1,
                                  ImPersonNames::remarkNick(item->remark()), inGroup);
    if (name == item->name()) continue;
    item->setName(name);
    renamed = true;
  }
  // Recall and notice lines name people too.
  if (renamed || !group.isEmpty()) retranslateRows();
}
