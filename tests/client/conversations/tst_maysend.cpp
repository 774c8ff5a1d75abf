// Whether a conversation takes what the user sends, as the chat manager decides it
// from what the group list knows, and that every way out of the program (the send
// slots, the synchronised and forwarded copies, the resend) keeps to it: against
// the engine test double and a database of the engine's schema.
#include <QImage>
#include <QSignalSpy>

#include "SessionFixture.h"
#include "contacts/ImGroupManager.h"
#include "conversations/ImSessionListManager.h"
#include "support/ClientTestMain.h"

using namespace SessionFixture;

namespace {

const QString kFriendGroup = QStringLiteral("88@group.tesmo.x");

void StoreGroup(const QString& groupid, int groupstate) {
  QVERIFY(ui()->dbExecSql(
      QStringLiteral("insert into nq_group(groupid,groupname,groupstate) values('%1','G',%2)")
          .arg(groupid)
          .arg(groupstate)));
}

// A group notice as the engine reports it.
void TellGroups(const QString& kind, const QString& groupid) {
  UIMessage message;
  message.m_Method = _EVENT_COME_GROUPNOTIFY;
  message.m_DialogID = 0;
  message.m_Status = 0;
  message.m_Arg1 = Json({{"notify", kind}, {"groupid", groupid}, {"userid", kMe}});
  ImGroupManager::instance()->onNotify(&message);
}

int StoredCount() {
  const long set = ui()->DBSelectSql("select count(*) from nq_message");
  const int count = ui()->DBGetIntValue(set, 0, 0);
  ui()->DBRelease(set);
  return count;
}

// Calls of that name whose text holds `part`.
int CallsWith(const std::string& name, const QString& part) {
  int count = 0;
  for (const std::string& call : EngineDouble::Calls())
    if (call.rfind(name + "(", 0) == 0 && QString::fromStdString(call).contains(part)) ++count;
  return count;
}

}  // namespace

class TestMaySend : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

  QString picture() {
    const QString path = m_dir.filePath("p.png");
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image.save(path) ? path : QString();
  }

 private slots:
  void initTestCase() { VTranslator::instance()->setCurrentLanguage(VTranslator::EN_US); }

  void init() {
    Start(m_dir);
    ImGroupManager::instance()->wipeAccount();
    manager()->closeSession();
  }

  // One row per state of a conversation: whether it takes a send, and that each way
  // of sending stores and asks the engine only then.
  void conversationStates_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("totype");
    QTest::addColumn<bool>("may");
    QTest::newRow("a friend") << "friend" << kPeer << 0 << true;
    QTest::newRow("a person, offline") << "offline" << QStringLiteral("3000@tesmo.x") << 0 << true;
    QTest::newRow("a group the account is in") << "member" << kGroup << 1 << true;
    QTest::newRow("a group the account is in, offline") << "member offline" << kGroup << 1 << true;
    QTest::newRow("a group it was removed from, told live") << "removed" << kGroup << 1 << false;
    QTest::newRow("the same, named as a person") << "removed" << kGroup << 0 << false;
    QTest::newRow("a group the store holds as left") << "stored left" << kGroup << 1 << false;
    QTest::newRow("the same, the list loaded") << "stored left, loaded" << kGroup << 1 << false;
    QTest::newRow("a dissolved group") << "dissolved" << kGroup << 1 << false;
  }

  void conversationStates() {
    QFETCH(QString, state);
    QFETCH(QString, account);
    QFETCH(int, totype);
    QFETCH(bool, may);
    ImGroupManager* groups = ImGroupManager::instance();
    if (state.startsWith("member") || state == "removed" || state == "dissolved") {
      StoreGroup(account, 0);
      groups->initData();
    } else if (state.startsWith("stored left")) {
      StoreGroup(account, 1);
      if (state.endsWith("loaded")) groups->initData();
    }
    if (state == "removed") TellGroups("remove", account);
    if (state == "dissolved") TellGroups("destroy", account);
    const bool offline = state.endsWith("offline");
    if (offline) {
      EngineDouble::SetInt("LoginState", 0);
      EngineDouble::SetReply(_REQUEST_HTTP_SENDMSGIM, 2, "");
      EngineDouble::SetReply(_REQUEST_HTTP_SENDMSGFILE, 2, "");
    }
    // A failed message of the conversation, from before, shown when it opens; the
    // sends below may name the conversation's type otherwise.
    const int type = account.contains("group.") ? 1 : 0;
    const int failed = Insert(Row(kMe, account, type, 0, 1));
    QVERIFY(ui()->dbExecSql(
        QStringLiteral("update nq_message set sendstate=0 where id=%1").arg(failed)));

    manager()->entrySession(account, type);
    QVERIFY(manager()->getMsgEntity(failed));
    QCOMPARE(manager()->maySendTo(account, totype), may);
    QCOMPARE(manager()->maySend(), may);

    const QString file = picture();
    QVERIFY(!file.isEmpty());
    const int stored = StoredCount();
    const int rows = manager()->itemCount();
    const int texts = CountCalls("SendMsgIM");
    const int files = CountCalls("SendMsgFile");
    const int resends = CountCalls("RepeatSendMsg");
    manager()->sendTextMsg(account, "a text", totype);
    manager()->sendGifMsg(account, "emotion_gif_001", totype);
    manager()->sendPicMsg(account, QUrl::fromLocalFile(file).toString(), totype);
    manager()->sendFileMsg(account, file, totype);
    manager()->sendAudioMsg(account, file, totype);
    manager()->sendVideoMsg(account, file, totype);
    const QVariantMap built = manager()->buildTextMsg(account, "built", totype);
    manager()->repeatSendMsg(failed);
    const int sent = may ? 1 : 0;
    QCOMPARE(built.isEmpty(), !may);
    QCOMPARE(CountCalls("SendMsgIM") - texts, 3 * sent);
    QCOMPARE(CountCalls("SendMsgFile") - files, 4 * sent);
    QCOMPARE(CountCalls("RepeatSendMsg") - resends, sent);
    QCOMPARE(StoredCount() - stored, 7 * sent);
    QCOMPARE(manager()->itemCount() - rows, 6 * sent);
    if (offline) {
      // Stored, then failed, as any send without a connection.
      ImMsgEntity* last = qobject_cast<ImMsgEntity*>(manager()->get(manager()->itemCount() - 1));
      QVERIFY(last);
      QTRY_COMPARE(last->sendstate(), 0);
    }

    // The copies made on the worker: a friend's copy, asked for last, shows that
    // the worker got to everything asked before it.
    manager()->sendSyncTextMsg({account}, "synchronised", totype);
    manager()->transmitMsg({account}, failed, 0, "m", totype);
    const QString last = QStringLiteral("4000@tesmo.x");
    manager()->sendSyncTextMsg({last}, "after the others", 0);
    manager()->transmitMsg({last}, failed, 0, "m", 0);
    QTRY_COMPARE(CallsWith("FwSendMsg", last), 1);
    QTRY_COMPARE(CallsWith("SendMsgIM", "after the others"), 1);
    QCOMPARE(CallsWith("SendMsgIM", "synchronised"), sent);
    QCOMPARE(CallsWith("FwSendMsg", account), sent);
  }

  // The open group's removal told live ends its sending then and there, once; a
  // switch to a group already left is no such end; being added again reopens it.
  void removalWhileOpenEndsSending() {
    ImGroupManager* groups = ImGroupManager::instance();
    StoreGroup(kGroup, 0);
    StoreGroup(kFriendGroup, 1);
    groups->initData();
    QSignalSpy changed(manager(), &ImSessionManager::maySendChanged);
    QSignalSpy ended(manager(), &ImSessionManager::sendingEnded);

    manager()->entrySession(kFriendGroup, 1);
    QVERIFY(!manager()->maySend());
    QCOMPARE(ended.count(), 0);
    manager()->entrySession(kGroup, 1);
    QVERIFY(manager()->maySend());
    changed.clear();

    TellGroups("leave", QStringLiteral("99@group.tesmo.x"));
    TellGroups("remove", kGroup);
    QVERIFY(!manager()->maySend());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.first().first().toString(), kGroup);
    TellGroups("remove", kGroup);
    QCOMPARE(ended.count(), 1);

    TellGroups("add", kGroup);
    QVERIFY(manager()->maySend());
    QCOMPARE(ended.count(), 1);
    manager()->closeSession();
    QVERIFY(manager()->maySend());
  }
};

TESMO_CLIENT_TEST_MAIN(TestMaySend)
#include "tst_maysend.moc"
