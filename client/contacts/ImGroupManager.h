#ifndef TESMO_CLIENT_CONTACTS_IMGROUPMANAGER_H
#define TESMO_CLIENT_CONTACTS_IMGROUPMANAGER_H

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "contacts/ImGroupEntity.h"
#include "contacts/ImSearchUserManager.h"
#include "shell/ImBaseListModel.h"
#include "shell/UIMessage.h"

class ImGroupManagerPrivate;
struct ImGroupChange;

// The groups of the account ("groupManager"), loaded from the local group table;
// the properties of the current group; the group commands and their replies.
class ImGroupManager : public ImBaseListModel {
  Q_OBJECT
  Q_PROPERTY(QString groupname READ groupname WRITE setGroupname NOTIFY groupnameChanged)
  Q_PROPERTY(QString info READ info WRITE setInfo NOTIFY infoChanged)
  Q_PROPERTY(QString groupIcon READ groupIcon WRITE setGroupIcon NOTIFY groupIconChanged)
  Q_PROPERTY(int memberCount READ memberCount WRITE setMemberCount NOTIFY memberCountChanged)
  Q_PROPERTY(QString nick READ nick WRITE setNick NOTIFY nickChanged)
  Q_PROPERTY(QString owner READ owner WRITE setOwner NOTIFY ownerChanged)
  Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
  Q_PROPERTY(int countdown READ countdown WRITE setCountdown NOTIFY countdownChanged)
  Q_PROPERTY(QString parentName READ parentName WRITE setParentName NOTIFY parentNameChanged)
  Q_PROPERTY(int childSize READ childSize WRITE setChildSize NOTIFY childSizeChanged)
  // The members the group pickers found (searchPickerMembers).
  Q_PROPERTY(ImSearchUserManager* pickerSearchUserManager READ pickerSearchUserManager CONSTANT)

 public:
  // Result of a command that was not sent.
  static constexpr int kNotSent = 9999;
  // Result of a command that the group server refused (its "code" is not 1).
  static constexpr int kRefused = -999;

  // What a change of a group's settings changes: the one list of them, read by QML
  // as VGroupChange (changeAnswered's `what`).
  enum class Change {
    Name,
    Logo,
    Info,
    Type,
    Chat,
    Screenshot,
    All,
    Url,
    Pic,
    Members,
    Mute,
    Nick
  };
  Q_ENUM(Change)

  static ImGroupManager* instance();

  // The list (local group table): every group as stored.
  Q_INVOKABLE void initData();
  // The loaded group takes what the store holds now, every field the program shows or
  // decides by (its bans, the own role, name, picture, introduction, count, state), each
  // told only when it changed: the one way a group in memory changes, asked whenever
  // the engine stored a group (the sign-in's sync, an answer, a notice). A group the
  // store holds that is not loaded is loaded; no `groupid`: every group, and one the
  // store no longer holds goes.
  // A group of which what isMember tells changed is told (membershipChanged), and
  // returned.
  QStringList followStore(const QString& groupid);
  Q_INVOKABLE void wipeData();
  Q_INVOKABLE void removeData(const QString& groupid);
  // The loaded group with this id (a left group too), or null.
  Q_INVOKABLE ImGroupEntity* getGroupEntity(const QString& groupid);
  // The own account's role in the group as stored (1 owner, 2 manager, 3 member, 0
  // none stored).
  Q_INVOKABLE int getRole(const QString& groupid);
  // Whether the own account is the group's owner or one of its managers, as stored:
  // they pass the group's bans, recall anyone's message and mention everyone.
  Q_INVOKABLE bool managesGroup(const QString& groupid);
  // Whether the own account is still in the group: false once it left or was removed,
  // or the group is gone, as the store or the group server told. No command is sent
  // for a group the account is out of.
  Q_INVOKABLE bool isMember(const QString& groupid);
  // The group's rules, each one decision asked at every door, from the stored row and
  // the stored own role: the group's owner and its managers pass every ban; what is no
  // group (a person, nothing) bans nothing.
  // Whether the own account may open a one-to-one chat with `account` from the group
  // `groupid` (a sender's picture, a member's cell, a card opened from the group): as
  // the group's owner or a manager always, a plain member only while the group does
  // not ban private chats between members (a friend too: the ban is the group's).
  // Outside a group (no groupid) nothing forbids it; nobody, or the own account, is
  // no one to chat with.
  Q_INVOKABLE bool mayChatPrivately(const QString& groupid, const QString& account);
  // Whether the own account may speak in `groupid` (a text, a picture, a file, a
  // sticker, a forward or a copy): 0 it may, 1 the group bans speech for all, 2 the
  // account itself is muted.
  Q_INVOKABLE int speechBan(const QString& groupid);
  // Whether the group's ban on links, or on pictures, holds for what the own account
  // sends to `groupid`.
  Q_INVOKABLE bool linkBan(const QString& groupid);
  Q_INVOKABLE bool pictureBan(const QString& groupid);
  // The account went out of the group by its own leave or dissolution: nothing
  // needs telling it was put out.
  bool leftByOwnChoice(const QString& groupid) const;
  Q_INVOKABLE bool checkMute(const QString& groupid);
  // Whether notifications of the group are muted.
  Q_INVOKABLE bool isGroupMute(const QString& groupid);
  // What the group's switches show.
  Q_INVOKABLE bool isBanChat(const QString& groupid);
  Q_INVOKABLE bool isBanscreenshot(const QString& groupid);
  Q_INVOKABLE int joinGroupType(const QString& groupid);
  Q_INVOKABLE QString getGroupname(const QString& groupid);
  Q_INVOKABLE QString getGrouplogo(const QString& groupid);
  Q_INVOKABLE int getUsercount(const QString& groupid);
  // The member count the group table holds for the group; -1 without a row.
  int storedUsercount(const QString& groupid);
  Q_INVOKABLE void setAllSelected(bool selected);
  Q_INVOKABLE void setAllIsSync(bool isSync);
  Q_INVOKABLE QStringList selectedAccounts();
  Q_INVOKABLE QStringList isSyncAccounts();
  Q_INVOKABLE void updateIsSync(const QString& groupid, bool isSync);
  Q_INVOKABLE void saveIsSyncAccounts();
  void parseData(const QList<QObject*>& items);
  // Forgets what belongs to the signed-in account: the list, the changes in flight,
  // the groups known to be left and the requests still out.
  void wipeAccount();

  // The group commands.
  Q_INVOKABLE void createGroup(const QString& parentid, const QString& groupname,
                               const QString& type, const QStringList& userList);
  Q_INVOKABLE void setGroupPassword(const QString& groupid, const QString& password);
  Q_INVOKABLE void getGroupByPassword(const QString& password, const QString& reason = QString());
  Q_INVOKABLE void leaveGroup(const QString& groupid);
  Q_INVOKABLE void deleteGroupMember(const QString& groupid, const QStringList& userList);
  Q_INVOKABLE void addGroupMembers(const QString& groupid, const QStringList& userList);
  // The changes of a group's settings (the own nickname too) return their dialog id
  // (0 when not sent); changeAnswered tells each one's answer, also that of one not
  // sent.
  Q_INVOKABLE int banuser(const QString& groupid, const QString& isAll, const QString& url,
                          const QString& pic, const QStringList& ban = QStringList(),
                          const QStringList& allow = QStringList());
  Q_INVOKABLE int banChat(const QString& groupid, const QString& chat);
  Q_INVOKABLE int banScreenshot(const QString& groupid, const QString& screenshot);
  Q_INVOKABLE void getGroupInfo(const QString& groupid);
  Q_INVOKABLE void getGroupVersion(const QString& groupid);
  Q_INVOKABLE void loadMoreMembers(const QString& groupid, int fromid);
  Q_INVOKABLE void searchMembers(const QString& groupid, const QString& nick, int fromid);
  // The same search for the group pickers: its own list and its own result signal,
  // so that it and the @-mention search never answer each other.
  Q_INVOKABLE void searchPickerMembers(const QString& groupid, const QString& nick, int fromid);
  Q_INVOKABLE int setGroupInfo(const QString& groupid, const QString& groupname = QString(),
                               const QString& logopath = QString(), const QString& info = QString(),
                               int type = -1, const QString& coinname = QString(),
                               double coincost = 0, int maxmember = -1);
  Q_INVOKABLE void setGrantInfo(const QString& groupid, const QStringList& owner = QStringList(),
                                const QStringList& admin = QStringList(),
                                const QStringList& member = QStringList());
  Q_INVOKABLE int joinGroup(const QString& groupid, const QString& nick);
  Q_INVOKABLE void getChildGroups(const QString& groupid, int fromid);
  Q_INVOKABLE void releaseGroup(const QString& groupid, const QString& parentid,
                                const QStringList& childList);
  Q_INVOKABLE void destroyGroup(const QString& groupid);
  Q_INVOKABLE int muteNotifications(const QString& groupid, bool isMute);

  // The current group.
  QString groupname() const;
  QString setGroupname(const QString& groupname);
  QString info() const;
  QString setInfo(const QString& info);
  QString groupIcon() const;
  QString setGroupIcon(const QString& groupIcon);
  int memberCount() const;
  int setMemberCount(int memberCount);
  QString nick() const;
  QString setNick(const QString& nick);
  QString owner() const;
  QString setOwner(const QString& owner);
  QString code() const;
  QString setCode(const QString& code);
  int countdown() const;
  int setCountdown(int countdown);
  QString parentName() const;
  QString setParentName(const QString& parentName);
  int childSize() const;
  int setChildSize(int childSize);
  ImSearchUserManager* pickerSearchUserManager() const;

 signals:
  // Every command's result names the group it was sent for (empty when it named
  // none): the answer may come after the user moved on to another conversation.
  void createGroupResult(int result, QString groupid, QString groupname, QString parentid);
  void setGroupPasswordResult(int result, QString groupid);
  void getGroupByPasswordResult(int result, QString groupid);
  void leaveGroupResult(int result, QString groupid);
  void delGroupMemResult(int result, QString groupid);
  void addGroupMemResult(int result, QString groupid);
  void getGroupInfoResult(int result, QString groupid);
  void getGroupVersionResult(int result, QString groupid);
  void loadMoreMembersResult(int result, int fromid, QString groupid);
  void getChildGroupsResult(int result, int fromid, QString groupid);
  void searchMembersResult(int result, int fromid, QString groupid);
  void groupnameChanged();
  void infoChanged();
  void memberCountChanged();
  void groupIconChanged();
  void banallChanged(int result, QString groupId, QString changerId, QString changerNick);
  void banChanged(int result, QString groupId, QString changerId, QString changerNick);
  void setGrantInfoResult(int result, QString groupid);
  void joinGroupResult(int result, QString groupid);
  void nickChanged();
  void ownerChanged();
  void codeChanged();
  void countdownChanged();
  void parentNameChanged();
  void releaseResult(int result, QString groupid);
  void destroyResult(int result, QString groupid);
  void childSizeChanged();
  void muteResult(int result, QString groupid);
  void searchPickerMembersResult(int result, int fromid, QString groupid);
  // The answer to one change of a group's settings (a "set", a ban switch, a mute, the
  // own nickname): its dialog id (0: not sent), group, what it changes (a Change), the
  // state a switch asked for, and whether the server took it.
  void changeAnswered(int did, QString groupid, int what, bool on, bool accepted);
  // Who is in the group changed (someone joined, left or was removed) or someone's
  // role in it did.
  void membersChanged(QString groupid);
  // The group's name, picture, introduction or join type changed.
  void groupChanged(QString groupid);
  // The account is out of the group from now on (removed, left, the group dissolved),
  // or in it again: what isMember tells changed.
  void membershipChanged(QString groupid);

 public slots:
  void onNotify(const UIMessage* pMsg);

 private:
  ImGroupManager();
  explicit ImGroupManager(QList<QObject*>* items);
  ~ImGroupManager() override;

  // Group commands: a fresh dialog id in `did`, then the command with the
  // envelope keys and `keys` (without "language" when `withLanguage` is false).
  void sendCommand(int& did, const QString& cmd, const QVariantMap& keys, bool withLanguage = true);
  // Keeps the change among the outstanding ones until its answer; `did`.
  int awaitAnswer(int did, const ImGroupChange& change);
  // A "banuser" for the group, kept among the outstanding changes.
  int sendBan(const QString& groupid, Change what, bool on, const QVariantMap& keys);
  // A change that could not be sent: answered at once as refused; 0.
  int notSent(const QString& groupid, Change what, bool on);
  // True (and nothing may be sent) when the account is out of the group.
  bool outOf(const QString& groupid);
  // The account is in the group, or out of it, from now on.
  void setMembership(const QString& groupid, bool member, bool ownChoice = false);
  // A membership notice that concerns the own account.
  void applyOwnMembership(const QString& kind, const QString& groupid, const QJsonObject& notice);
  // Handles the answer to an outstanding change; false when `did` names none.
  bool onChangeReply(int did, int status, const QJsonObject& reply);
  void onMuteReply(int did, const QString& text);
  void applySetReply(const ImGroupChange& change, bool accepted, const QJsonObject& result);
  void applyJoinReply(const ImGroupChange& change, bool accepted, const QJsonObject& result);
  void onGroupNotify(const UIMessage* pMsg);
  void onCommandReply(const UIMessage* pMsg);
  // A command's answer, for the group it was asked for (empty when it named none).
  void answerCommand(int did, int status, const QJsonObject& reply, const QString& askedFor);
  // The information of `groupid`: its conversation row always, the current group and
  // its lists only while it is the open conversation.
  void applyGroupInfo(const QString& groupid, const QJsonObject& result);
  // What another member's "set" changed: name, picture, introduction, join type.
  void applySetNotice(const QString& groupid, const QJsonObject& notice, bool current);
  // A search page for `list` (none: the page is not shown).
  void applySearch(ImSearchUserManager* list, bool accepted, int outcome, const QJsonObject& result,
                   bool picker, const QString& groupid);
  // Renames and re-icons the group's conversation row and the current group (when
  // `current`).
  void applyName(const QString& groupid, const QString& name, bool current);
  void applyLogo(const QString& groupid, const QString& logo, bool current);

  QList<QObject*>* m_items;
  ImGroupManagerPrivate* d;
};

#endif
