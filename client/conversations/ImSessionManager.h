#ifndef TESMO_CLIENT_CONVERSATIONS_IMSESSIONMANAGER_H
#define TESMO_CLIENT_CONVERSATIONS_IMSESSIONMANAGER_H

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "conversations/ImMessageQuery.h"
#include "shell/ImBaseListModel.h"

class ImMsgEntity;
class ImSessionManagerPrivate;
class UIMessage;

// The open conversation and its messages ("sessionManager"): the chat view's list
// model, the pipe for outgoing messages, the local history pages and the engine's
// reports about messages.
class ImSessionManager : public ImBaseListModel {
  Q_OBJECT
  Q_PROPERTY(QString myAccount READ myAccount WRITE setMyAccount NOTIFY myAccountChanged)
  Q_PROPERTY(QString currentSessionId READ currentSessionId WRITE setCurrentSessionId NOTIFY
                 currentSessionIdChanged)
  Q_PROPERTY(int currentSessionType READ currentSessionType WRITE setCurrentSessionType NOTIFY
                 currentSessionTypeChanged)
  Q_PROPERTY(
      int unReadMsgCount READ unReadMsgCount WRITE setUnReadMsgCount NOTIFY unReadMsgCountChanged)
  Q_PROPERTY(bool noMoreMsg READ noMoreMsg WRITE setNoMoreMsg NOTIFY noMoreMsgChanged)
  // Whether the chat page is on screen (its tab current), and whether its view stands
  // at the end of the rows it has (placed or left there, not loading): where the view
  // is, as the page tells it, whatever rows it holds.
  Q_PROPERTY(
      bool chatPageShown READ chatPageShown WRITE setChatPageShown NOTIFY chatPageShownChanged)
  Q_PROPERTY(bool viewAtEnd READ viewAtEnd WRITE setViewAtEnd NOTIFY viewAtEndChanged)
  // Whether the view holds the conversation's newest rows. After the jump to a
  // mention far up it holds a window around the mention, and newer rows come a page
  // at a time (loadNewerMsg) or all at once (showNewest).
  Q_PROPERTY(bool holdsNewest READ holdsNewest NOTIFY holdsNewestChanged)
  // Whether the view shows the open conversation's newest messages: it stands at its
  // end and holds the newest rows. Decided here alone; the page reads it to follow
  // the end as messages come.
  Q_PROPERTY(bool showsNewest READ showsNewest NOTIFY showsNewestChanged)
  // Whether the user can see the open conversation's newest messages: the window
  // active, the chat page shown and its view showing them. The one rule of the read
  // marks, the sound and the alert: while it holds, the conversation is read.
  Q_PROPERTY(bool userCanSee READ userCanSee NOTIFY userCanSeeChanged)
  // Paging of the chat view: whether an older page is awaited, and the row that
  // stood at the view's top when it was asked for.
  Q_PROPERTY(bool pageAwaited READ pageAwaited NOTIFY pagingChanged)
  Q_PROPERTY(int pageTopRow READ pageTopRow NOTIFY pagingChanged)
  // Whether the open conversation takes what the user sends (maySendTo of it); true
  // while none is open.
  Q_PROPERTY(bool maySend READ maySend NOTIFY maySendChanged)

 public:
  static constexpr int kPageSize = 30;
  static constexpr int kServerPageSize = 60;
  static constexpr int kKeptRows = 2 * kPageSize;

  static ImSessionManager* instance();

  QString myAccount() const;
  QString setMyAccount(const QString& account);
  QString currentSessionId() const;
  void setCurrentSessionId(const QString& sessionId);
  int currentSessionType() const;
  void setCurrentSessionType(int type);
  int unReadMsgCount() const;
  int setUnReadMsgCount(int count);
  bool noMoreMsg() const;
  bool setNoMoreMsg(bool noMore);
  bool chatPageShown() const;
  void setChatPageShown(bool shown);
  bool viewAtEnd() const;
  void setViewAtEnd(bool atEnd);
  bool userCanSee() const;
  bool holdsNewest() const;
  bool showsNewest() const;
  bool pageAwaited() const;
  int pageTopRow() const;
  bool maySend() const;

  // The one rule of whether a conversation takes a send (text, file, picture, sticker,
  // forward, resend): a group only while the account is in it, as the group list
  // knows it (removed, left or dissolved, it takes nothing); one to one always, also
  // offline, where the message is stored and fails.
  Q_INVOKABLE bool maySendTo(const QString& account, int totype) const;

  // Sending.
  Q_INVOKABLE void sendTextMsg(const QString& toUser, const QString& content, int totype = 0,
                               bool atAll = false, const QStringList& atList = QStringList());
  Q_INVOKABLE void sendGifMsg(const QString& toUser, const QString& content, int totype = 0);
  Q_INVOKABLE void sendPicMsg(const QString& toUser, const QString& filePath, int totype = 0);
  Q_INVOKABLE void sendAudioMsg(const QString& toUser, const QString& filePath, int totype = 0);
  Q_INVOKABLE void sendVideoMsg(const QString& toUser, const QString& filePath, int totype = 0);
  Q_INVOKABLE void sendFileMsg(const QString& toUser, const QString& filePath, int totype = 0);
  Q_INVOKABLE QVariantMap buildTextMsg(const QString& toUser, const QString& content,
                                       int totype = 0, bool atAll = false,
                                       const QStringList& atList = QStringList());
  Q_INVOKABLE QVariantMap buildGifMsg(const QString& toUser, const QString& content,
                                      int totype = 0);
  Q_INVOKABLE QVariantMap buildPicMsg(const QString& toUser, const QString& filePath,
                                      int totype = 0);
  Q_INVOKABLE QVariantMap buildAudioMsg(const QString& toUser, const QString& filePath,
                                        int totype = 0);
  Q_INVOKABLE QVariantMap buildVideoMsg(const QString& toUser, const QString& filePath,
                                        int totype = 0);
  Q_INVOKABLE QVariantMap buildFileMsg(const QString& toUser, const QString& filePath,
                                       int totype = 0);
  Q_INVOKABLE void sendSyncTextMsg(const QStringList& toList, const QString& content,
                                   int totype = 0);
  Q_INVOKABLE void transmitMsg(const QStringList& toList, int id, int msgType,
                               const QString& content, int totype = 0);
  Q_INVOKABLE void updateDataToView(const QVariantMap& map);
  Q_INVOKABLE void repeatSendMsg(int id);
  Q_INVOKABLE void recallMsg(int id);
  Q_INVOKABLE void downloadFile(int id, const QString& url, const QString& filePath,
                                int needProgress = 1);
  Q_INVOKABLE bool checkFileExists(const QString& path);
  Q_INVOKABLE void translate(int id, const QString& from, const QString& to, const QString& text);
  Q_INVOKABLE void resetStatus();
  // No conversation is open any more (the account's session ended): its rows go,
  // its messages count, sound and alert as any other's, and the answers its
  // downloads and translations still await are dropped.
  void closeSession();
  void addDataToView(const QVariantMap& map);
  bool updateLocalPath(int id, const QString& path);

  // History.
  Q_INVOKABLE void entrySession(const QString& sessionId, int type, bool isFromContact = false,
                                const QString& name = QString(), const QString& icon = QString());
  Q_INVOKABLE void loadMoreMsg();
  Q_INVOKABLE QList<QVariantMap> queryMessages(const QString& account, int type, int messageIndex,
                                               int pageSize);
  QList<QVariantMap> queryMessage(const QString& account, int type, int msgid,
                                  const QString& sendtime);
  // lastRead: the place of the set's last row used, where the next page starts.
  QList<QVariantMap> parseSqlParamToMsgs(long set, int targetMsgid = -1,
                                         ImMessageOrder* lastRead = nullptr);
  int parseData(const QList<QVariantMap>& list);
  int getOldestServerId() const;
  ImMsgEntity* getMsgEntity(int id) const;
  int getMsgIndexByid(int id) const;
  Q_INVOKABLE QString getMsgRemark(int id);
  Q_INVOKABLE int getToLastAtMessage();
  // Where the open conversation's last mention stands among the rows held: "row"
  // its row, or -1 when it is not held and then "side" -1 when it is older than
  // them, 1 when newer (under a window around another message). Empty when the
  // conversation has no mention.
  Q_INVOKABLE QVariantMap lastAtMessagePlace();
  // The next page of newer rows under a window; the number of rows shown.
  Q_INVOKABLE int loadNewerMsg();
  // The conversation's newest page in place of a window.
  Q_INVOKABLE void showNewest();
  Q_INVOKABLE void clearAtFlag(const QString& sessionId);
  Q_INVOKABLE void setAllMessageRead(const QString& account, int type);
  Q_INVOKABLE void updateUnReadMsgCount();
  Q_INVOKABLE void removeMsg(int id);
  Q_INVOKABLE void wipeData();
  // While the view stands at its end: lets the oldest rows go beyond the newest
  // `keep` (at least kKeptRows), so that a long conversation holds a bounded number
  // of items; paging reads them again. With `batch`, nothing goes until more than
  // `batch` rows are beyond (each release reads every kept row). The number of
  // rows let go.
  Q_INVOKABLE int releaseOlderRows(int keep, int batch = 0);
  // The view reached its top with `row` standing there: an older page is awaited,
  // and the message of that row is kept in place when it comes.
  Q_INVOKABLE void beginPage(int row);
  // Ends the wait for a page; the view stays where it is.
  Q_INVOKABLE void endPage();
  // Once rows came in above the message that stood at the top, the wait ends and
  // this is the row that message stands at now (-1 when it is gone); -1 without a
  // wait or while nothing came above it. Rows that came in below it (a message
  // sent or received meanwhile) are no page.
  Q_INVOKABLE int settlePage();
  // A history answer that brought nothing older ends the wait.
  Q_INVOKABLE void endPageWhenNothingCame();

  // Group notices.
  Q_INVOKABLE QString getGroupNotifyContent(const QString& content);
  // Whether getGroupNotifyContent gives the stored notice a line; safe on any
  // thread (it reads neither the manager nor the language).
  static bool noticeHasLine(const QString& content);

 signals:
  void myAccountChanged();
  void currentSessionIdChanged();
  void currentSessionTypeChanged();
  void unReadMsgCountChanged();
  void noMoreMsgChanged();
  void chatPageShownChanged();
  void viewAtEndChanged();
  void userCanSeeChanged();
  void holdsNewestChanged();
  void showsNewestChanged();
  void pagingChanged();
  void maySendChanged();
  // The open conversation stopped taking sends while it stayed open: the account was
  // removed from the group, left it elsewhere, or the group was dissolved.
  void sendingEnded(const QString& account);
  void listViewToEnd();
  void updateProgress(int id, int progress);
  void updateFileState(int id, int state);
  void recallMsgNotify(int state);
  void destroyGroupNotify(const QString& groupid);
  void atMsgNotify(const QString& account, const QString& name, const QString& logo, int atFlag);
  void needReloadMsg(const QString& account);
  void downloadHistoryFinished(bool success);

 public slots:
  void onNotify(const UIMessage* pMsg);
  void onFinishLoadAtMessage();
  void doLoadMoreHistory(bool success);
  // Asks maySendTo of the open conversation again (the group list changed).
  void updateMaySend();

 private:
  ImSessionManager();
  explicit ImSessionManager(QList<QObject*>* items);
  ~ImSessionManager() override;

  // A stored message as the history shows it; empty when there is none.
  QVariantMap storedMessage(int id);
  // The row a message at that place takes among the rows shown: under every row
  // before it in the conversation's order.
  int rowFor(const ImMessageOrder& place) const;
  // Whether a message at that place stands among the rows read: one older than them
  // comes with the older pages (unless they ended), and under a window one newer
  // than them with the newer pages.
  bool placeIsShown(const ImMessageOrder& place) const;
  // Labels a row after the one above it: the oldest shown, or the first after a gap.
  void labelRow(int row);
  // Shows a new item at its place (or last), labelled, the row below it following it.
  void placeItem(ImMsgEntity* item, bool inOrder = true);
  // Moves a shown message to its place after its time or server id changed, its
  // time label and its old and new followers' following their new neighbours.
  void reposition(ImMsgEntity* item);
  // A sent message the server took: its row in the chat and in the list take the
  // server's id and time, as the store has them now.
  void followSent(int id);
  QVariantMap buildOneMsg(const QString& toUser, const QString& content, int msgtype, int totype,
                          bool atAll, const QStringList& atList);
  // The next local page of the open conversation after the rows already read.
  int loadNextPage();
  // The open conversation's row previews the newest message the chat shows.
  void rowShowsNewest();
  void onNewMessage(const UIMessage* pMsg);
  // The engine made a message sent again its conversation's newest: the view and the
  // conversation's row show it where the store has it.
  void onResent(int id);
  // Fills the keys a message takes from its remark: sender, file, voice, picture
  // and price card fields. A live message always gets a local path for its file;
  // a history row only when it has none yet.
  void applyRemark(QVariantMap& map, const QVariantMap& remark, bool live);
  ImMsgEntity* itemOfDialog(int dialogId, QMap<int, int>& requests);
  // The texts the rows hold in the interface language (notices, recalls, red
  // envelopes) made again in the current one.
  void retranslateRows();
  // The open chat's senders take the names that came since its rows were made: a
  // group's members, or a person's details.
  void renameSenders(const QString& group, const QString& account);
  // Keeps the open conversation's last stored mention as the last @-message;
  // false when it has none.
  bool rememberStoredMention();
  // A mention that came live in the open conversation becomes the last @-message
  // unless the one kept, or stored, comes after it.
  void keepMention(const QVariantMap& map);
  // Asks again for the newest page the open conversation still owes, unless a
  // history request is on its way.
  void askOwedPage();
  // Where the message that stood at the top when a page was asked for stands now;
  // -1 when it is gone.
  int pageTopNow() const;
  // The engine's ClearAtFlag for a conversation.
  void clearStoredAtFlags(const QString& sessionId);
  void setHoldsNewest(bool holds);
  // Shows a window of the conversation around the stored message at that place: a
  // page up to it and a page after it.
  void loadAround(const ImMessageOrder& at);
  // Appends rows read oldest first under those shown; the number of rows added.
  int appendNewer(const QList<QVariantMap>& maps);
  // Follows a change of what the view shows and what the user can see; the open
  // conversation is read while the user sees it.
  void updateUserCanSee();
  // Marks the open conversation read.
  void markOpenRead();
  // The user's own recall of another's loaded message: the message goes from the
  // view and the stored notice of the recall comes in, as a reopened chat shows it.
  // False when no such notice is stored.
  bool showOwnRecallNotice(int recalledId);

  QList<QObject*>* m_items;
  ImSessionManagerPrivate* d;
  friend class ImSessionManagerPrivate;
};

#endif
