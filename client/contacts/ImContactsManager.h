#ifndef TESMO_CLIENT_CONTACTS_IMCONTACTSMANAGER_H
#define TESMO_CLIENT_CONTACTS_IMCONTACTSMANAGER_H

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "contacts/ImSearchUserManager.h"
#include "contacts/ImUserEntity.h"
#include "shell/ImBaseListModel.h"
#include "shell/UIMessage.h"

class ImContactsManagerPrivate;

// The friends of the account ("contactsManager") from the local contact table,
// and every friend-related request: black list, remarks, account search, the own
// profile, the check of who can still join a group, and the batch invitation.
class ImContactsManager : public ImBaseListModel {
  Q_OBJECT
  // The users the account search found (the add-friend dialog's list).
  Q_PROPERTY(ImSearchUserManager* accountSearchUserManager READ accountSearchUserManager CONSTANT)

 public:
  // Result of a request whose reply did not carry "code" 1.
  static constexpr int kFailure = -999;
  static constexpr int kCheckPageSize = 100;
  // The server's codes of an account search: someone found, no one found.
  static constexpr int kSearchFound = 1;
  static constexpr int kSearchNotFound = -5;

  static ImContactsManager* instance();

  Q_INVOKABLE void initData();
  Q_INVOKABLE void wipeData();
  // The listed contact with this account, or null.
  Q_INVOKABLE ImUserEntity* getUserEntity(const QString& account);
  Q_INVOKABLE void updateUserInfo(const QString& name, const QString& summary, const QString& logo,
                                  const QString& bigLog);
  // Whether a one-to-one conversation may be had with the account: anyone's but the
  // own account's, which is never a conversation's peer (no door opens a chat with it,
  // nothing is forwarded or copied to it); nobody is no one either.
  Q_INVOKABLE bool mayChatWith(const QString& account);
  Q_INVOKABLE void updateSelected(const QString& account, bool selected);
  Q_INVOKABLE void setAllSelected(bool selected);
  // The targets chosen (a forward) or marked for copies (the sync): the own account is
  // never one of them.
  Q_INVOKABLE QStringList selectedAccounts();
  Q_INVOKABLE void setAllIsSync(bool isSync);
  Q_INVOKABLE QStringList isSyncAccounts();
  Q_INVOKABLE void saveIsSyncAccounts();
  Q_INVOKABLE void updateIsSync(const QString& account, bool isSync);
  Q_INVOKABLE void checkMoreMembers(const QString& groupid);
  Q_INVOKABLE void resetAllAddState(bool state);
  Q_INVOKABLE QString getName(const QString& account);
  Q_INVOKABLE QString getLogo(const QString& account);
  // The id and introduction of a friend, or of another user the contact table
  // holds (one found by a search, a group member): 0 and "" for one it lacks.
  Q_INVOKABLE int getUserid(const QString& account);
  Q_INVOKABLE QString getSummary(const QString& account);
  Q_INVOKABLE int getChampflag(const QString& account);
  Q_INVOKABLE void updateAdded(const QString& account, bool added);
  Q_INVOKABLE void batchInvite(const QString& filePath);
  Q_INVOKABLE QStringList getBlackList();
  Q_INVOKABLE QStringList getContactsBlackList();
  Q_INVOKABLE void defriend(const QString& account);
  Q_INVOKABLE void addfriend(const QString& account);
  Q_INVOKABLE void setRemark(const QString& account, const QString& remark);
  Q_INVOKABLE void searchAccount(const QString& key);
  // Whether the account or group id is an entry of the engine's black list.
  Q_INVOKABLE bool inBlackList(const QString& account);

  void parseData(const QList<QObject*>& items);
  void updateAddState(const QJsonArray& users);
  // The numbers read from a vCard file; an empty list is an invitation of no one.
  void doBatchInvite(const QStringList& mobiles);
  // The chosen vCard file could not be read.
  void failBatchInvite();

  // The accounts that checkMoreMembers pages through: the rows, in row order.
  QStringList checkAccounts() const;
  ImSearchUserManager* accountSearchUserManager() const;

 signals:
  void broadcastIconChange(QString userid, QString iconPath);
  void updateUserInfoSuccess();
  void updateUserInfoFailure();
  // The results name whom their request was for (a group, a person): the user may
  // have moved on before the answer came.
  void checkMoreMembersResult(int result, QString groupid);
  void batchInviteComplete(int result);
  void defriendResult(int result, QString account);
  void setRemarkResult(int result, QString account);
  void searchAccountResult(int result);

 public slots:
  void onNotify(const UIMessage* pMsg);

 private:
  ImContactsManager();
  explicit ImContactsManager(QList<QObject*>* items);
  ~ImContactsManager() override;

  // The own row takes the engine's own profile where it has one.
  static void ownProfile(QVariantMap* map);
  // A listed friend takes the values of its table row; the picker marks stay.
  static void refresh(ImUserEntity* user, const QVariantMap& map);
  // Puts the account on the black list ("adduser") or takes it off ("deluser"); a
  // change still out for the same account is replaced.
  void changeBlackList(const char* change, const QString& account);
  void onHttpReply(const UIMessage* pMsg);
  void onUserInfoReply(const UIMessage* pMsg);
  // A column of the account's row in the contact table, friend or not; null
  // when there is no such row.
  static QVariant storedContact(const QString& account, const char* column);

  QList<QObject*>* m_items;
  ImContactsManagerPrivate* d;
};

#endif
