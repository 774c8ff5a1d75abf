#ifndef TESMO_CLIENT_CONTACTS_IMPERSONNAMES_H
#define TESMO_CLIENT_CONTACTS_IMPERSONNAMES_H

#include <QObject>
#include <QString>

// Who a person is called wherever the program shows him: one answer for the chat and
// the conversation list alike, and one signal when a name may have come since, so
// that what was shown by a poorer name (often the bare account) follows.
class ImPersonNames : public QObject {
  Q_OBJECT

 public:
  static ImPersonNames* instance();

  // The name a message's sender is shown by: the user's own name for the user's
  // messages (`own`). In a group: the message's nick (his nick there), a friend's
  // name, his name in the group's member list, the details the engine stored; from a
  // person: the stored details (his own current name), the message's nick, a friend's
  // name. The account when nothing knows more; empty only without an account.
  static QString senderName(const QString& account, bool own, const QString& messageNick,
                            const QString& group);
  // The "from" nick of a message's remark JSON; empty when it has none.
  static QString remarkNick(const QString& remark);

  // Told that names came: the members of a group were stored, or a person's details
  // (an empty account: any person's, the friend list was read again).
  void membersArrived(const QString& group);
  void detailsArrived(const QString& account);

 signals:
  // Names shown for the group's messages, or for the person's, may be out of date;
  // one of the two is empty, both when any name may have changed.
  void namesArrived(const QString& group, const QString& account);

 private:
  ImPersonNames() = default;
};

#endif
