// The four translation files: the same keys everywhere, the lookups the screens
// rely on (Chinese sources, disambiguations, corrected names), traditional Chinese
// and Korean written in their own language, and no text in the QML that the files
// lack (a mistyped source would show untranslated).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>
#include <algorithm>

#include "support/ClientTestMain.h"

namespace {
const char* const kLanguages[] = {"en_us", "zh_cn", "zh_tw", "ko_kr"};

using Key = QPair<QString, QString>;  // context, source

QMap<Key, QString> ReadTs(const QString& fileName) {
  QMap<Key, QString> entries;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return entries;
  QXmlStreamReader xml(&file);
  QString context, source;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("name")) {
      context = xml.readElementText();
    } else if (xml.name() == QLatin1String("source")) {
      source = xml.readElementText();
    } else if (xml.name() == QLatin1String("translation")) {
      entries.insert({context, source}, xml.readElementText());
    }
  }
  return entries;
}

// Entries that stay as they are in every language (a product name; a sticker caption
// the simplified Chinese file keeps in English too).
const QSet<Key> kKeptAsIs = {{QStringLiteral("VTr"), QStringLiteral("Tesmo Chat")},
                             {QStringLiteral("VEmojiListModel"), QStringLiteral("sorry")}};

// Characters of the simplified Chinese file that traditional Chinese writes otherwise
// (those valid in both scripts, such as 台, 群 and 里, are left out).
const QString kSimplifiedOnly = QStringLiteral(
    "与东个为么乌买于亚产亲仅从们价传伦体兰关兹内冈册击刚创删别务动区单卖卢参发变叙号吓启呕员围"
    "国图圣声备复夹奋奥宁实宾对将尔尴属岛币并库应开张当录态恶惊愤懒户扫扰抠报择挝换数无时昵显晕"
    "暂机权条来构检欢气汤没济湾点烦热爱现皱盗码确称简红约纳组终绑结给络绝统维缅编网罗联脱脸腊苏"
    "莱获萨见视觉认让议讯记设证诈译试该语误请诺读调谩贝负财责败账贴资赞转软载辑输达过这进违连选"
    "链销错键长门闭问间闹阅阴险隐难韦韩顶须频飞饥饿马骂验髅鲁鲜麦");

// Mainland wordings in traditional characters that a Taiwanese interface words
// otherwise (訊息, 檔案, 設定, 帳號, 聯絡人, 網路, 影片, 登入, 搜尋, 連結, ...).
const char* const kMainlandTerms[] = {"消息", "文件", "設置",   "賬號", "聯繫", "網絡", "視頻",
                                      "信息", "登錄", "搜索",   "鏈接", "默認", "打開", "二維碼",
                                      "短信", "軟件", "服務器", "加載", "屏幕", "支持", "程序",
                                      "刷新", "粘貼", "模板",   "激活", "質量", "菜單"};

bool IsHan(QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; }
bool IsHangul(QChar c) { return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3; }
bool Has(const QString& text, bool (*is)(QChar)) {
  return std::any_of(text.cbegin(), text.cend(), is);
}
bool HasLetters(const QString& text) {
  return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

// Placeholders and tags, sorted: a translation may put them in another order.
QStringList Markers(const QString& text) {
  static const QRegularExpression marker(QStringLiteral("%(?:\\d+|n)|<[^>]*>"));
  QStringList found;
  for (auto it = marker.globalMatch(text); it.hasNext();) found << it.next().captured();
  found.sort();
  return found;
}

// The spaces before and after a text (callers glue names to them).
QPair<QString, QString> EdgeSpaces(const QString& text) {
  int head = 0;
  while (head < text.size() && text.at(head) == QLatin1Char(' ')) ++head;
  int tail = 0;
  while (tail < text.size() - head && text.at(text.size() - 1 - tail) == QLatin1Char(' ')) ++tail;
  return {text.left(head), text.right(tail)};
}

QString TsFile(const char* language) {
  return QStringLiteral(TESMO_CLIENT_SOURCE_DIR "/i18n/TesmoChat_%1.ts")
      .arg(QLatin1String(language));
}
}  // namespace

class TestTranslations : public QObject {
  Q_OBJECT

 private slots:
  void filesCarryTheSameKeys() {
    const QMap<Key, QString> english = ReadTs(TsFile("en_us"));
    QCOMPARE(english.size(), 556);
    QMap<QString, int> perContext;
    for (const Key& key : english.keys()) ++perContext[key.first];
    QCOMPARE(perContext.value("VTr"), 205);
    QCOMPARE(perContext.value("VCountriesAndRegionsModel"), 190);
    QCOMPARE(perContext.value("VEmojiListModel"), 60);
    QCOMPARE(perContext.value("VTranslationSwitchPopupWindow"), 26);
    QCOMPARE(perContext.value("VLoginPage"), 16);
    QCOMPARE(perContext.value("VSingleInstance"), 1);
    QCOMPARE(perContext.size(), 29);
    for (const char* language : kLanguages) {
      const QMap<Key, QString> entries = ReadTs(TsFile(language));
      QCOMPARE(entries.keys(), english.keys());
      for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        QVERIFY2(!it.value().isEmpty(), qPrintable(it.key().first + ": " + it.key().second));
    }
  }

  void lookups_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("disambiguation");
    QTest::addColumn<QString>("text");
    const auto row = [](const char* tag, const char* language, const char* context,
                        const char* source, const char* disambiguation, const char* text) {
      QTest::newRow(tag) << QString::fromUtf8(language) << QString::fromUtf8(context)
                         << QString::fromUtf8(source) << QString::fromUtf8(disambiguation)
                         << QString::fromUtf8(text);
    };
    row("en exit", "en_us", "VTr", "Exit", "退出", "Sign out");
    // The tray's and the settings popup's entry ends the program: it does not sign out.
    row("en quit", "en_us", "VTr", "Quit", "退出", "Quit");
    row("zh quit", "zh_cn", "VTr", "Quit", "退出", "退出");
    row("en send tip", "en_us", "VTr", "%1 to send, %2 to wrap.", "%1 发送，%2 换行",
        "%1 Send, %2 Newline");
    row("en chinese source", "en_us", "VLoginPage", "登  录", "", "Login");
    row("en code button", "en_us", "VSendVerificationCode", "获取验证码", "", "Generate code");
    row("en terms title", "en_us", "VUsingTermsContent", "使用条款", "", "Terms of Use");
    row("en scan on one line", "en_us", "VLoginPage", "Mobile Scan\nQR code login", "",
        "Mobile Scan QR code login");
    row("en connecting", "en_us", "VConnectStatusBar", "Network is connecting...", "",
        "Connecting...");
    row("en kingdom", "en_us", "VCountriesAndRegionsModel", "United Kiongdom", "",
        "United Kingdom");
    row("en kampuchea", "en_us", "VCountriesAndRegionsModel", "Kampuchea(Cambodia)", "",
        "Kampuchea");
    row("en samoa", "en_us", "VCountriesAndRegionsModel", "Samoa Eastern", "",
        "Eastern Samoa(American)");
    row("en emoji caption", "en_us", "VEmojiListModel", "beating", "", "beating");
    row("zh finished", "zh_cn", "VTr", "Finished", "完  成", "完 成");
    row("zh country", "zh_cn", "VCountriesAndRegionsModel", "Hongkong, China", "", "中国香港");
    row("zh sorry", "zh_cn", "VEmojiListModel", "sorry", "", "sorry");
    row("zh chinese source", "zh_cn", "VLoginPage", "登  录", "", "登  录");
    row("zh language", "zh_cn", "VTranslationSwitchPopupWindow", "Japanese", "", "日语");
    // Traditional Chinese and Korean have texts of their own, country names included.
    row("tw message", "zh_tw", "VTr", "Send message", "发消息", "傳送訊息");
    row("tw finished", "zh_tw", "VTr", "Finished", "完  成", "完 成");
    row("tw country", "zh_tw", "VCountriesAndRegionsModel", "China", "", "中國");
    row("tw kampuchea", "zh_tw", "VCountriesAndRegionsModel", "Kampuchea(Cambodia)", "", "柬埔寨");
    row("tw chinese source", "zh_tw", "VLoginPage", "登  录", "", "登  入");
    row("ko login", "ko_kr", "VLoginPage", "登  录", "", "로그인");
    row("ko login heading", "ko_kr", "VLoginPage", "Login", "", "로그인");
    row("ko kampuchea", "ko_kr", "VCountriesAndRegionsModel", "Kampuchea(Cambodia)", "",
        "캄보디아");
    row("ko saint lucia", "ko_kr", "VCountriesAndRegionsModel", "Saint Lueia", "", "세인트루시아");
    row("ko finished", "ko_kr", "VTr", "Finished", "完  成", "완료");
    row("ko placeholder", "ko_kr", "VTr", "%1 member(s) select", "已选择%1个成员", "%1명 선택됨");
    // The @-picker's row for everyone, the mention it inserts and the list's mark read
    // the same word.
    row("ko all", "ko_kr", "VTr", "All", "全部", "모두");
    row("ko mention of all", "ko_kr", "VTr", "@ all", "@ 所有人", "@ 모두");
    // Told by a start whose profile is held by a program that does not answer.
    row("ko unanswered start", "ko_kr", "VSingleInstance",
        "Tesmo Chat is already running but does not respond. Close it, or end it if it hangs, "
        "then start Tesmo Chat again.",
        "",
        "Tesmo Chat이 이미 실행 중이지만 응답하지 않습니다. 프로그램을 닫거나, 멈춘 경우 강제로 "
        "종료한 뒤 Tesmo Chat을 다시 시작하세요.");
    row("missing entry", "en_us", "VTr", "No such text", "", "");
  }

  void lookups() {
    QFETCH(QString, language);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, disambiguation);
    QFETCH(QString, text);
    QTranslator translator;
    QVERIFY(
        translator.load(QStringLiteral("TesmoChat_%1.qm").arg(language), QStringLiteral(":/i18n")));
    const QByteArray disambiguationUtf8 = disambiguation.toUtf8();
    QCOMPARE(
        translator.translate(context.toUtf8().constData(), source.toUtf8().constData(),
                             disambiguation.isEmpty() ? nullptr : disambiguationUtf8.constData()),
        text);
  }

  // Traditional Chinese and Korean are languages of their own: each entry is written
  // in its script, keeps the placeholders, tags and line breaks of its source and the
  // edge spaces of the entry it follows (Korean spaces words as English does,
  // traditional Chinese as simplified Chinese), and none is left as the simplified
  // Chinese text.
  void ownLanguages_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("traditional Chinese") << QStringLiteral("zh_tw");
    QTest::newRow("Korean") << QStringLiteral("ko_kr");
  }

  void ownLanguages() {
    QFETCH(QString, language);
    const bool korean = language == QLatin1String("ko_kr");
    const QMap<Key, QString> english = ReadTs(TsFile("en_us"));
    const QMap<Key, QString> simplified = ReadTs(TsFile("zh_cn"));
    const QMap<Key, QString> entries = ReadTs(TsFile(language.toLatin1().constData()));
    QCOMPARE(entries.size(), english.size());
    QStringList faults;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
      const Key& key = it.key();
      const QString& text = it.value();
      const QString where = key.first + QLatin1String(": ") + key.second + QLatin1String(" -> ");
      const QString& reference = korean ? english.value(key) : simplified.value(key);
      if (Markers(text) != Markers(key.second)) faults << where + "placeholders or tags";
      if (text.count(QLatin1Char('\n')) != key.second.count(QLatin1Char('\n')))
        faults << where + "line breaks";
      if (EdgeSpaces(text) != EdgeSpaces(reference)) faults << where + "edge spaces";
      const bool keptAsIs = kKeptAsIs.contains(key);
      if (HasLetters(key.second) && !keptAsIs && !(korean ? Has(text, IsHangul) : Has(text, IsHan)))
        faults << where + "not in the language's script";
      if (korean ? Has(text, IsHan) : Has(text, IsHangul)) faults << where + "foreign script";
      if (korean && text == simplified.value(key) && !keptAsIs)
        faults << where + "left as simplified Chinese";
      if (!korean) {
        for (const QChar c : text) {
          if (kSimplifiedOnly.contains(c)) faults << where + "simplified character " + c;
        }
        for (const char* term : kMainlandTerms) {
          if (text.contains(QString::fromUtf8(term)))
            faults << where + "mainland term " + QString::fromUtf8(term);
        }
      }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
  }

  // lupdate over the QML finds nothing that the files lack; a context whose QML file
  // exists carries exactly what that file asks for.
  void qmlTextsMatchTheFiles() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ts = dir.filePath(QStringLiteral("found.ts"));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(TESMO_LUPDATE),
                  {QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-extensions"), QStringLiteral("qml,js"),
                   QStringLiteral(TESMO_CLIENT_SOURCE_DIR "/qml"), QStringLiteral("-ts"), ts});
    QVERIFY(lupdate.waitForFinished(120000));
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());
    const QList<Key> found = ReadTs(ts).keys();
    QVERIFY(!found.isEmpty());
    const QMap<Key, QString> shipped = ReadTs(TsFile("en_us"));
    QSet<QString> qmlContexts;
    QDirIterator it(QStringLiteral(TESMO_CLIENT_SOURCE_DIR "/qml"), {QStringLiteral("*.qml")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) qmlContexts.insert(QFileInfo(it.next()).completeBaseName());
    for (const Key& key : found)
      QVERIFY2(shipped.contains(key), qPrintable(key.first + ": " + key.second));
    for (const Key& key : shipped.keys()) {
      if (qmlContexts.contains(key.first))
        QVERIFY2(found.contains(key), qPrintable("unused: " + key.first + ": " + key.second));
    }
  }
};

TESMO_CLIENT_TEST_MAIN(TestTranslations)

#include "tst_translations.moc"
