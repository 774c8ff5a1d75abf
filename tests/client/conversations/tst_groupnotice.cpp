// Group notice lines: every notice word, in English and in simplified Chinese, and
// whether the notice has a line at all; each shape of line in traditional Chinese and
// Korean (the particles on the names). Each line is one text of its language with the
// names put in where that language reads them.
#include <QJsonDocument>
#include <QtTest>
#include <algorithm>

#include "conversations/ImSessionManager.h"
#include "shell/VTranslator.h"
#include "support/ClientTestMain.h"
#include "support/ShownText.h"

namespace {
// The account set as the user's own; a join notice whose userid equals it reads "You joined the
// group G", while any other userid reads "N joined the group".
const QString kMe = QStringLiteral("1000@tesmo.x");

// Takes the row's JSON as UTF-8 text; the "not JSON" row passes a bare word through here
// unchanged, so parsing failures are tested as well.
QString Notice(const char* json) { return QString::fromUtf8(json); }
}  // namespace

class TestGroupNotice : public QObject {
  Q_OBJECT

 private slots:
  // Must run before any row, since the "join, me" rows only match because the session's own
  // account is this value.
  void initTestCase() { ImSessionManager::instance()->setMyAccount(kMe); }

  // An empty expected line means the notice produces no line at all; lines() checks that against
  // noticeHasLine.
  void lines_data() {
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");
    auto row = [](const char* name, const char* json, const char* en, const char* zh) {
      QTest::newRow(name) << Notice(json) << QString::fromUtf8(en) << QString::fromUtf8(zh);
    };
    row("create", R"({"notify":"create","nick":"N"})", "N started a group chat", u8"N发起了群聊");
    row("set", R"({"notify":"set","nick":"N","groupname":"G"})", "N changed the group name to G",
        u8"N修改群昵称为G");
    // A "set" notice without a groupname gives no line in either language, even though it carries
    // a nick and other fields.
    row("set, no new name", R"({"notify":"set","nick":"N","info":"I","type":1})", "", "");
    row("join, me", R"({"notify":"join","nick":"N","groupname":"G","userid":"1000@tesmo.x"})",
        "You joined the group G", u8"你加入了G群");
    row("join, other", R"({"notify":"join","nick":"N","groupname":"G","userid":"2@x"})",
        "N joined the group", u8"N加入该群");
    row("nick", R"({"notify":"nick","nick":"N"})", "N changed their nickname", u8"N修改了昵称");
    row("leave", R"({"notify":"leave","nick":"N"})", "N left the group", u8"N离开了该群");
    row("destroy", R"({"notify":"destroy","nick":"N"})", "N disbanded the group", u8"N解散了该群");
    row("code", R"({"notify":"code","nick":"N","code":"C"})",
        "N changed the group code: friends can join the group with the code C",
        u8"N更新了群口令，朋友可以通过C加入该群");
    row("grantowner", R"({"notify":"grantowner"})", "You have become the new founder",
        u8"你已成为新的创始人");
    // Only the first member's nick is used: with O and P listed, the line names O alone.
    row("changeowner", R"({"notify":"changeowner","members":[{"nick":"O"},{"nick":"P"}]})",
        "O has become the new founder", u8"O已成为新创始人");
    // An empty members list falls back to a generic line with no name in it.
    row("changeowner, nobody", R"({"notify":"changeowner","members":[]})", "The owner has changed",
        u8"创始人已变更");
    row("grantadmin", R"({"notify":"grantadmin"})", "You become an administrator",
        u8"你成为了管理员");
    row("changeadmin", R"({"notify":"changeadmin"})", "Administrator has changed",
        u8"管理员已变更");
    row("grantmember", R"({"notify":"grantmember"})", "You have become a member of the group",
        u8"你已成为群成员");
    row("changemember", R"({"notify":"changemember"})", "group member has changed", u8"成员已变更");
    row("banall", R"({"notify":"banall"})", "From now on, no permission to speak",
        u8"已开启全员禁言");
    row("allowall", R"({"notify":"allowall"})", "From now on, you can talk", u8"已关闭全员禁言");
    row("ban", R"({"notify":"ban","nick":"N"})", "N muted you", u8"你已被N禁言");
    row("allow", R"({"notify":"allow","nick":"N"})", "N unmuted you", u8"你已被N解除禁言");
    // The count decides the phrasing: 3 adds "and others (3 members)", while 2 gives plain "N
    // muted M", as do 1 and a missing count in the rows below.
    row("banuser, 3", R"({"notify":"banuser","nick":"N","members":"M","count":3})",
        "N muted M and others (3 members)", u8"M等3人已被N禁言");
    row("banuser, 2", R"({"notify":"banuser","nick":"N","members":"M","count":2})", "N muted M",
        u8"M已被N禁言");
    row("allowuser, 4", R"({"notify":"allowuser","nick":"N","members":"M","count":4})",
        "N unmuted M and others (4 members)", u8"M等4人已被N取消禁言");
    row("allowuser, no count", R"({"notify":"allowuser","nick":"N","members":"M"})", "N unmuted M",
        u8"M已被N取消禁言");
    row("add", R"({"notify":"add","groupname":"G"})", "You joined G", u8"你加入了G");
    row("addeduser, 3", R"({"notify":"addeduser","nick":"N","members":"M","count":3})",
        "N added M and others (3 members) to the group", u8"M等3人已被N加入群");
    row("addeduser, 2", R"({"notify":"addeduser","nick":"N","members":"M","count":2})",
        "N added M to the group", u8"M已被N加入群");
    row("removeuser, 12", R"({"notify":"removeuser","nick":"N","members":"M","count":12})",
        "N removed M and others (12 members) from the group", u8"M等12人已被N移除该群");
    row("removeuser, 1", R"({"notify":"removeuser","nick":"N","members":"M","count":1})",
        "N removed M from the group", u8"M已被N移除该群");
    // Listed members are joined with ", ", each shown by its nick or, without one, its id (b@x);
    // even with count 2 there is no "and others".
    row("removeuser, listed",
        R"({"notify":"removeuser","nick":"N","count":2,"members":)"
        R"([{"id":"a@x","nick":"A"},{"id":"b@x"}]})",
        "N removed A, b@x from the group", u8"A, b@x已被N移除该群");
    row("banuser, listed", R"({"notify":"banuser","nick":"N","count":1,"members":[{"nick":"A"}]})",
        "N muted A", u8"A已被N禁言");
    row("invite", R"({"notify":"invite","nick":"N"})", "", "");
    row("remove", R"({"notify":"remove","nick":"N"})", "N removed you from the group",
        u8"你已被N移除了群组");
    row("addchild", R"({"notify":"addchild","childname":"K"})",
        "The subgroup K can see all messages of the main group.", u8"子群K可以看到主群所有信息");
    // A groupban notice reads by whichever switch it carries: banall 0 and 1 give the same lines
    // as the allowall and banall notices.
    row("groupban, banall off", R"({"notify":"groupban","nick":"N","banall":0})",
        "From now on, you can talk", u8"已关闭全员禁言");
    row("groupban, banall on", R"({"notify":"groupban","nick":"N","banall":1})",
        "From now on, no permission to speak", u8"已开启全员禁言");
    row("groupban, banurl off", R"({"notify":"groupban","nick":"N","banurl":0})",
        "N allowed all members to send links again.", u8"N关闭了全员禁止发送链接");
    // With both banurl and banpic present, the line is about links, so banurl is read first.
    row("groupban, banurl before banpic",
        R"({"notify":"groupban","nick":"N","banurl":1,"banpic":0})",
        "N forbade all members to send links.", u8"N开启了全员禁止发送链接");
    row("groupban, banpic off", R"({"notify":"groupban","nick":"N","banpic":0})",
        "N allowed all members to send pictures again.", u8"N关闭了全员禁止发送图片");
    // banpic 2 reads as on, the same as 1 in the Korean table below: any nonzero value is taken as
    // on.
    row("groupban, banpic on", R"({"notify":"groupban","nick":"N","banpic":2})",
        "N forbade all members to send pictures.", u8"N开启了全员禁止发送图片");
    row("groupban, screenshots off", R"({"notify":"groupban","nick":"N","banscreenshot":0})",
        "N turned off the screenshot notices for all members.", u8"N关闭了全员截屏提示");
    row("groupban, screenshots on", R"({"notify":"groupban","nick":"N","banscreenshot":1})",
        "N turned on the screenshot notices for all members.", u8"N开启了全员截屏提示");
    // A groupban notice with no switch has no line.
    row("groupban, no switch", R"({"notify":"groupban","nick":"N"})", "", "");
    row("screenshot", R"({"notify":"screenshot","nick":"N"})", "N took a screenshot",
        u8"N使用了截屏");
    // Unknown words, a capitalised word and text that is not JSON all give the same "not
    // available" line in both languages.
    row("unknown word", R"({"notify":"teleport","nick":"N"})", "This type of is not available.",
        u8"不支持该类型");
    row("case matters", R"({"notify":"Create","nick":"N"})", "This type of is not available.",
        u8"不支持该类型");
    row("not JSON", "create", "This type of is not available.", u8"不支持该类型");
    // Without a nick, the name is left out and the rest of the text stays: "muted you".
    row("missing names", R"({"notify":"ban"})", "muted you", u8"你已被禁言");
  }

  // The translator is one shared instance, so each language is set right before its call; the last
  // test sets its own language rather than relying on what is left here.
  void lines() {
    QFETCH(QString, notice);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    ImSessionManager* manager = ImSessionManager::instance();
    VTranslator::instance()->setCurrentLanguage(VTranslator::EN_US);
    QCOMPARE(Plain(manager->getGroupNotifyContent(notice)), english);
    VTranslator::instance()->setCurrentLanguage(VTranslator::ZH_CN);
    QCOMPARE(Plain(manager->getGroupNotifyContent(notice)), chinese);
    // The counters worker judges notices by this alone: it must agree with the line.
    QCOMPARE(ImSessionManager::noticeHasLine(notice), !english.isEmpty());
  }

  // Every language's line names whom and what its notice names, and how many: none
  // of the four loses an argument of its text.
  void everyLanguageNamesWhatTheNoticeNames_data() { lines_data(); }

  // Checks that the traditional Chinese and Korean texts keep every argument, not just the two
  // languages tabled above.
  void everyLanguageNamesWhatTheNoticeNames() {
    QFETCH(QString, notice);
    QFETCH(QString, english);
    // Rows with no line have nothing to name.
    if (english.isEmpty()) return;
    const QVariantMap fields = QJsonDocument::fromJson(notice.toUtf8()).toVariant().toMap();
    QStringList named;
    // userid and info are not gathered: a line never prints them. count is gathered as text, e.g.
    // 3 becomes "3".
    for (const char* key : {"nick", "groupname", "code", "childname", "count", "members"}) {
      const QVariant value = fields.value(QLatin1String(key));
      // A members list adds each entry's nick, or its id when it has none, matching how the listed
      // rows print them.
      if (value.type() == QVariant::List) {
        for (const QVariant& member : value.toList()) {
          const QVariantMap entry = member.toMap();
          named
              << entry.value(QStringLiteral("nick"), entry.value(QStringLiteral("id"))).toString();
        }
      } else if (!value.toString().isEmpty()) {
        named << value.toString();
      }
    }
    // Only what the line is about: a notice may carry more than it tells.
    named.erase(std::remove_if(named.begin(), named.end(),
                               [&english](const QString& name) { return !english.contains(name); }),
                named.end());
    ImSessionManager* manager = ImSessionManager::instance();
    for (VTranslator::VLanguage language :
         {VTranslator::EN_US, VTranslator::ZH_CN, VTranslator::ZH_TW, VTranslator::KO_KR}) {
      VTranslator::instance()->setCurrentLanguage(language);
      const QString line = Plain(manager->getGroupNotifyContent(notice));
      for (const QString& name : named)
        QVERIFY2(line.contains(name), qPrintable(QStringLiteral("%1 in %2").arg(name, line)));
      // A '%' left in the line would be a placeholder that was never filled with its argument.
      QVERIFY2(!line.contains(QLatin1Char('%')), qPrintable(line));
    }
  }

  // Korean attaches particles such as "님" to names and places them mid-sentence, so each row
  // checks where the name lands in that language's text.
  void ownLanguageLines_data() {
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("traditional");
    QTest::addColumn<QString>("korean");
    auto row = [](const char* name, const char* json, const char* tw, const char* ko) {
      QTest::newRow(name) << Notice(json) << QString::fromUtf8(tw) << QString::fromUtf8(ko);
    };
    row("create", R"({"notify":"create","nick":"N"})", u8"N建立了群組",
        u8"N님이 그룹 채팅을 만들었습니다");
    row("set", R"({"notify":"set","nick":"N","groupname":"G"})", u8"N將群組名稱修改為G",
        u8"N님이 그룹 이름을 다음으로 변경했습니다: G");
    row("join, me", R"({"notify":"join","nick":"N","groupname":"G","userid":"1000@tesmo.x"})",
        u8"你加入了G群組", u8"회원님이 G 그룹에 가입했습니다");
    row("code", R"({"notify":"code","nick":"N","code":"C"})",
        u8"N更新了群組代碼，朋友可以透過C加入該群組",
        u8"N님이 그룹 코드를 변경했습니다. 이제 친구는 코드 C 입력으로 그룹에 가입할 수 있습니다");
    row("ban", R"({"notify":"ban","nick":"N"})", u8"你已被N禁言",
        u8"회원님은 N님에 의해 채팅이 금지되었습니다");
    row("allow", R"({"notify":"allow","nick":"N"})", u8"你已被N解除禁言",
        u8"회원님은 N님에 의해 채팅 금지가 해제되었습니다");
    row("banuser, 3", R"({"notify":"banuser","nick":"N","members":"M","count":3})",
        u8"M等3人已被N禁言", u8"M 등 3명이 N님에 의해 채팅이 금지되었습니다");
    row("removeuser, 1", R"({"notify":"removeuser","nick":"N","members":"M","count":1})",
        u8"M已被N移出該群組", u8"M님이 N님에 의해 그룹에서 내보내졌습니다");
    row("addeduser, 2", R"({"notify":"addeduser","nick":"N","members":"M","count":2})",
        u8"M已被N加入群組", u8"M님이 N님에 의해 그룹에 추가되었습니다");
    row("add", R"({"notify":"add","groupname":"G"})", u8"你加入了G", u8"G 그룹에 가입했습니다");
    row("addchild", R"({"notify":"addchild","childname":"K"})", u8"子群組K可以看到主群組的所有訊息",
        u8"하위 그룹 K에서 메인 그룹의 모든 메시지를 볼 수 있습니다.");
    row("groupban, banpic on", R"({"notify":"groupban","nick":"N","banpic":1})",
        u8"N開啟了全員禁止傳送圖片", u8"N님이 전체 사진 전송 금지를 설정했습니다.");
    row("grantadmin", R"({"notify":"grantadmin"})", u8"你成為了管理員", u8"관리자가 되었습니다");
    row("unknown word", R"({"notify":"teleport","nick":"N"})", u8"不支援此類型",
        u8"지원하지 않는 유형입니다.");
  }

  // Compares after Plain, as lines() does; the raw output with its isolate marks is checked only
  // in the last test.
  void ownLanguageLines() {
    QFETCH(QString, notice);
    QFETCH(QString, traditional);
    QFETCH(QString, korean);
    ImSessionManager* manager = ImSessionManager::instance();
    VTranslator::instance()->setCurrentLanguage(VTranslator::ZH_TW);
    QCOMPARE(Plain(manager->getGroupNotifyContent(notice)), traditional);
    VTranslator::instance()->setCurrentLanguage(VTranslator::KO_KR);
    QCOMPARE(Plain(manager->getGroupNotifyContent(notice)), korean);
  }

  // The names a notice line carries (the member who acted, those it names, the
  // group) are each their own run: an override in one ends with it.
  void namesInNoticesAreTheirOwnRuns() {
    // The raw line is compared here, so English is set explicitly for this call.
    VTranslator::instance()->setCurrentLanguage(VTranslator::EN_US);
    ImSessionManager* manager = ImSessionManager::instance();
    // U+202E is the right-to-left override; unwrapped, it would reverse the rest of the line as
    // displayed.
    const QString evil = QString(QChar(0x202E)) + QStringLiteral("evil");
    const QString fsi(QChar(0x2068)), pdi(QChar(0x2069));
    // U+2068 (first strong isolate) and U+2069 (pop directional isolate) enclose each name, so an
    // override inside it ends at the closing mark.
    const QString run = fsi + evil + pdi;
    // %2 puts the same name into nick, groupname and members, so each of them must come back
    // wrapped; count 2 keeps removeuser free of "and others".
    const QString json =
        QStringLiteral(R"({"notify":"%1","nick":"%2","groupname":"%2","members":"%2","count":2})");
    QCOMPARE(manager->getGroupNotifyContent(json.arg("create", evil)),
             run + " started a group chat");
    QCOMPARE(manager->getGroupNotifyContent(json.arg("set", evil)),
             run + " changed the group name to " + run);
    // Both the acting member and the removed one are wrapped separately, each as its own run.
    QCOMPARE(manager->getGroupNotifyContent(json.arg("removeuser", evil)),
             run + " removed " + run + " from the group");
  }
};

// Creates the test application around this class and runs its slots.
TESMO_CLIENT_TEST_MAIN(TestGroupNotice)
#include "tst_groupnotice.moc"
