/*
 * Keeps the program's language: switchTo loads the chosen language's translation from the
 * resources and Qt's own system translation, and keeps one of each installed in the application.
 * setCurrentLanguage also saves the choice in the configuration and showLanguage does not; both
 * announce a change only when the load succeeded. The current language is a file-level value that
 * the static and member accessors both read, starting as simplified Chinese. getString needs no
 * loaded file, since its tables come only from the hint rows filled in by the constructor.
 */
#include "shell/VTranslator.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

#include "shell/VConfig.h"
#include "shell/VExitCleanup.h"
#include "shell/VProcessValues.h"

namespace {
// Written only by switchTo after a load succeeded, so until a language loads it stays ZH_CN even
// though no translation is installed.
int g_language = VTranslator::ZH_CN;

// Indexed by the language value, like kQtFileNames and the tables. All three must keep the enum's
// order, and a new language needs an entry in each and a larger tables array.
const char* const kFileNames[] = {"TesmoChat_en_us.qm", "TesmoChat_zh_cn.qm", "TesmoChat_zh_tw.qm",
                                  "TesmoChat_ko_kr.qm"};
// A Qt resource path, so the program's translations come from inside the executable rather than
// the disk.
const char kTranslationFolder[] = ":/i18n";
// Qt's own texts (file dialogs, standard buttons), from the system's Qt translations;
// English needs none.
const char* const kQtFileNames[] = {nullptr, "qt_zh_CN", "qt_zh_TW", "qt_ko"};

// One key in four languages; each column fills the table of the language of the same name.
struct HintRow {
  const char* key;
  const char* english;
  const char* simplifiedChinese;
  const char* traditionalChinese;
  const char* korean;
};

// Texts the managers make conversation-list and group-notice lines of. A line that
// names people or groups is one text with its names as arguments (%1, %2, %3), so
// that each language puts them where it reads them: Korean keeps its particles on
// the names, English starts with who acted.
const HintRow kHints[] = {
    {"hint_cjqtz", "%1 started a group chat", "%1发起了群聊", "%1建立了群組",
     "%1님이 그룹 채팅을 만들었습니다"},
    {"hint_qcsgxtz", "%1 changed the group name to %2", "%1修改群昵称为%2", "%1將群組名稱修改為%2",
     "%1님이 그룹 이름을 다음으로 변경했습니다: %2"},
    {"hint_rqtz1", "You joined the group %1", "你加入了%1群", "你加入了%1群組",
     "회원님이 %1 그룹에 가입했습니다"},
    {"hint_rqtz3", "%1 joined the group", "%1加入该群", "%1加入了該群組",
     "%1님이 그룹에 가입했습니다"},
    {"hint_ncxgtz", "%1 changed their nickname", "%1修改了昵称", "%1修改了暱稱",
     "%1님이 닉네임을 변경했습니다"},
    {"hint_lqtz", "%1 left the group", "%1离开了该群", "%1離開了該群組",
     "%1님이 그룹을 나갔습니다"},
    {"hint_qjstz", "%1 disbanded the group", "%1解散了该群", "%1解散了該群組",
     "%1님이 그룹을 해산했습니다"},
    {"hint_klbg1", "%1 changed the group code: friends can join the group with the code %2",
     "%1更新了群口令，朋友可以通过%2加入该群", "%1更新了群組代碼，朋友可以透過%2加入該群組",
     "%1님이 그룹 코드를 변경했습니다. 이제 친구는 코드 %2 입력으로 그룹에 가입할 수 있습니다"},
    {"hint_bfyqz", "You have become the new founder", "你已成为新的创始人", "你已成為新的創始人",
     "새 그룹장이 되었습니다"},
    {"hint_qzbg", "%1 has become the new founder", "%1已成为新创始人", "%1已成為新的創始人",
     "%1님이 새 그룹장이 되었습니다"},
    // The same without a name (a notice that names nobody).
    {"hint_qzbg0", "The owner has changed", "创始人已变更", "創始人已變更",
     "그룹장이 변경되었습니다"},
    {"hint_bfygly", "You become an administrator", "你成为了管理员", "你成為了管理員",
     "관리자가 되었습니다"},
    {"hint_glygg", "Administrator has changed", "管理员已变更", "管理員已變更",
     "관리자가 변경되었습니다"},
    {"hint_bfycy", "You have become a member of the group", "你已成为群成员", "你已成為群組成員",
     "그룹 멤버가 되었습니다"},
    {"hint_cybg", "group member has changed", "成员已变更", "成員已變更", "멤버가 변경되었습니다"},
    {"hint_qyjygz", "From now on, no permission to speak", "已开启全员禁言", "已開啟全員禁言",
     "전체 채팅 금지가 설정되었습니다"},
    {"hint_qyjcjygz", "From now on, you can talk", "已关闭全员禁言", "已關閉全員禁言",
     "전체 채팅 금지가 해제되었습니다"},
    {"hint_bjygz1", "%1 muted you", "你已被%1禁言", "你已被%1禁言",
     "회원님은 %1님에 의해 채팅이 금지되었습니다"},
    {"hint_jcjygz1", "%1 unmuted you", "你已被%1解除禁言", "你已被%1解除禁言",
     "회원님은 %1님에 의해 채팅 금지가 해제되었습니다"},
    // Notices about several members: %1 the members named, %2 how many in all (the
    // long form, three or more), %3 (%2 in the short form) who acted.
    {"hint_ygbjygz1", "%3 muted %1 and others (%2 members)", "%1等%2人已被%3禁言",
     "%1等%2人已被%3禁言", "%1 등 %2명이 %3님에 의해 채팅이 금지되었습니다"},
    {"hint_ygbjygz4", "%2 muted %1", "%1已被%2禁言", "%1已被%2禁言",
     "%1님이 %2님에 의해 채팅이 금지되었습니다"},
    {"hint_yhjcjytz1", "%3 unmuted %1 and others (%2 members)", "%1等%2人已被%3取消禁言",
     "%1等%2人已被%3解除禁言", "%1 등 %2명이 %3님에 의해 채팅 금지가 해제되었습니다"},
    {"hint_yhjcjytz4", "%2 unmuted %1", "%1已被%2取消禁言", "%1已被%2解除禁言",
     "%1님이 %2님에 의해 채팅 금지가 해제되었습니다"},
    {"hint_bjrq", "You joined %1", "你加入了%1", "你加入了%1", "%1 그룹에 가입했습니다"},
    {"hint_yhbjrq1", "%3 added %1 and others (%2 members) to the group", "%1等%2人已被%3加入群",
     "%1等%2人已被%3加入群組", "%1 등 %2명이 %3님에 의해 그룹에 추가되었습니다"},
    {"hint_yhbjrq4", "%2 added %1 to the group", "%1已被%2加入群", "%1已被%2加入群組",
     "%1님이 %2님에 의해 그룹에 추가되었습니다"},
    {"hint_cybsctz1", "%3 removed %1 and others (%2 members) from the group",
     "%1等%2人已被%3移除该群", "%1等%2人已被%3移出該群組",
     "%1 등 %2명이 %3님에 의해 그룹에서 내보내졌습니다"},
    {"hint_cybsctz4", "%2 removed %1 from the group", "%1已被%2移除该群", "%1已被%2移出該群組",
     "%1님이 %2님에 의해 그룹에서 내보내졌습니다"},
    {"hint_cybsc1", "%1 removed you from the group", "你已被%1移除了群组", "你已被%1移出了群組",
     "회원님은 %1님에 의해 그룹에서 내보내졌습니다"},
    {"hint_cybsc3", "This type of notification is not available.", "不支持该类型通知",
     "不支援此類型的通知", "지원하지 않는 알림 유형입니다."},
    {"hint_bzcglx", "This type of is not available.", "不支持该类型", "不支援此類型",
     "지원하지 않는 유형입니다."},
    {"hint_sdhbqzsjsck", "[Tesmo Chat red envelope]", "[TesmoChat红包]", "[TesmoChat紅包]",
     "[Tesmo Chat 레드 패킷]"},
    {"hint_wzlxxx", "[Unknown type message]", "[未知类型消息]", "[未知類型訊息]",
     "[알 수 없는 유형의 메시지]"},
    {"hint_czzqtz1", "The subgroup %1 can see all messages of the main group.",
     "子群%1可以看到主群所有信息", "子群組%1可以看到主群組的所有訊息",
     "하위 그룹 %1에서 메인 그룹의 모든 메시지를 볼 수 있습니다."},
    {"hint_gblqyjzfslj", "%1 allowed all members to send links again.", "%1关闭了全员禁止发送链接",
     "%1關閉了全員禁止傳送連結", "%1님이 전체 링크 전송 금지를 해제했습니다."},
    {"hint_kqlqyjzfslj", "%1 forbade all members to send links.", "%1开启了全员禁止发送链接",
     "%1開啟了全員禁止傳送連結", "%1님이 전체 링크 전송 금지를 설정했습니다."},
    {"hint_gblqyjzfstp", "%1 allowed all members to send pictures again.",
     "%1关闭了全员禁止发送图片", "%1關閉了全員禁止傳送圖片",
     "%1님이 전체 사진 전송 금지를 해제했습니다."},
    {"hint_kqlqyjzfstp", "%1 forbade all members to send pictures.", "%1开启了全员禁止发送图片",
     "%1開啟了全員禁止傳送圖片", "%1님이 전체 사진 전송 금지를 설정했습니다."},
    {"hint_gblqyjzjp", "%1 turned off the screenshot notices for all members.",
     "%1关闭了全员截屏提示", "%1關閉了全員截圖提示", "%1님이 전체 스크린샷 알림을 껐습니다."},
    {"hint_kqlqyjzjp", "%1 turned on the screenshot notices for all members.",
     "%1开启了全员截屏提示", "%1開啟了全員截圖提示", "%1님이 전체 스크린샷 알림을 켰습니다."},
    {"hint_syljp", "%1 took a screenshot", "%1使用了截屏", "%1擷取了螢幕畫面",
     "%1님이 스크린샷을 찍었습니다"},
    {"hint_chlytxx", "%1 recalled a message", "%1 撤回了一条消息", "%1 收回了一則訊息",
     "%1님이 메시지를 회수했습니다"},
    {"hint_nchlytxx", "You have recalled a message", "你撤回了一条消息", "你收回了一則訊息",
     "메시지를 회수했습니다"},
};
}  // namespace

// Holds the translators switchTo installs and the per-language key tables; these are owned here
// and deleted by the destructor.
class VTranslatorPrivate {
 public:
  // One table per language in enum order.
  QHash<QString, QString> tables[4];
  // The installed translation; replaced only by one that loaded.
  QTranslator* installed = nullptr;
  // Qt's own texts in the same language, when the system has them.
  QTranslator* qtInstalled = nullptr;

  // Removes the old translator before trying the new one. For English, or when the system lacks
  // the file, the dialogs fall back to Qt's built-in English rather than keeping the previous
  // language.
  void replaceQtTranslation(int language) {
    if (qtInstalled) {
      QCoreApplication::removeTranslator(qtInstalled);
      delete qtInstalled;
      qtInstalled = nullptr;
    }
    // English has no entry in kQtFileNames, so nothing is loaded once the old translator is gone.
    if (!kQtFileNames[language]) return;
    auto* loaded = new QTranslator;
    // Looks in the system's Qt translation folder. For ZH_TW it looks for qt_zh_TW there, with the
    // .qm suffix that QTranslator adds.
    if (!loaded->load(QString::fromLatin1(kQtFileNames[language]),
                      QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
      // Without the package Qt's dialogs stay in English; the program's texts do not.
      qWarning() << "no Qt translation" << kQtFileNames[language] << "in"
                 << QLibraryInfo::location(QLibraryInfo::TranslationsPath);
      delete loaded;
      return;
    }
    qtInstalled = loaded;
    QCoreApplication::installTranslator(loaded);
  }
};

// Each row's key goes into all four tables, so every key resolves in every language. A key
// repeated in kHints would keep its last row.
VTranslator::VTranslator(QObject* parent) : QObject(parent), d(new VTranslatorPrivate) {
  for (const HintRow& row : kHints) {
    d->tables[EN_US].insert(QString::fromUtf8(row.key), QString::fromUtf8(row.english));
    d->tables[ZH_CN].insert(QString::fromUtf8(row.key), QString::fromUtf8(row.simplifiedChinese));
    d->tables[ZH_TW].insert(QString::fromUtf8(row.key), QString::fromUtf8(row.traditionalChinese));
    d->tables[KO_KR].insert(QString::fromUtf8(row.key), QString::fromUtf8(row.korean));
  }
}

// Each translator is taken out of the application before it is deleted. A pointer never set stays
// null, so both steps skip it.
VTranslator::~VTranslator() {
  if (d->installed) QCoreApplication::removeTranslator(d->installed);
  delete d->installed;
  if (d->qtInstalled) QCoreApplication::removeTranslator(d->qtInstalled);
  delete d->qtInstalled;
}

// The one shared translator, created by the lambda on first use through VExitCleanup::singleton.
VTranslator* VTranslator::instance() {
  static VTranslator* s_instance = nullptr;
  return VExitCleanup::singleton(s_instance, [] { return new VTranslator; });
}

VTranslator::VLanguage VTranslator::currentLanguage() { return static_cast<VLanguage>(g_language); }

// A range check that assumes the four languages have consecutive values from EN_US to KO_KR.
bool VTranslator::isLanguage(int value) { return value >= EN_US && value <= KO_KR; }

// Only a language that loaded is saved and announced. After a failed load the setting, the
// installed translation and g_language all stay as they were.
void VTranslator::setCurrentLanguage(VLanguage language) {
  qDebug() << Q_FUNC_INFO << language;
  if (!switchTo(language)) return;
  VConfig::instance()->setValue(VProcessValues::languageKey(), static_cast<int>(language));
  emit currentLanguageChanged();
}

// Switches the shown language without touching the saved setting.
void VTranslator::showLanguage(VLanguage language) {
  qDebug() << Q_FUNC_INFO << language;
  if (switchTo(language)) emit currentLanguageChanged();
}

bool VTranslator::switchTo(VLanguage language) {
  // Also guards the indexing of kFileNames and kQtFileNames below; a value outside the enum's
  // range returns false.
  if (!isLanguage(language)) return false;
  const QString fileName = QString::fromLatin1(kFileNames[language]);
  // A failed load empties a translator, so the new file goes into a fresh one and
  // the installed translation stays until the new one is ready.
  QTranslator* loaded = new QTranslator;
  // For KO_KR this reads TesmoChat_ko_kr.qm from :/i18n. Nothing has been removed yet, so a
  // failure leaves the running language untouched.
  if (!loaded->load(fileName, QString::fromLatin1(kTranslationFolder), QString(), QString())) {
    qWarning() << Q_FUNC_INFO << "cannot load" << fileName;
    delete loaded;
    return false;
  }
  qDebug() << Q_FUNC_INFO << "fileName = " << fileName;
  // Installing the same translator again would stack it; one language at a time.
  if (d->installed) {
    QCoreApplication::removeTranslator(d->installed);
    delete d->installed;
  }
  // The private data takes ownership here; the next switch or the destructor deletes it.
  d->installed = loaded;
  QCoreApplication::installTranslator(loaded);
  // Runs after the program's own translation is in. If Qt's file is missing, the switch still
  // counts as done.
  d->replaceQtTranslation(language);
  // Set last, so currentLanguage changes only after a successful load, even if Qt's own
  // translation did not load.
  g_language = language;
  return true;
}

VTranslator::VLanguage VTranslator::language() const { return currentLanguage(); }

QString VTranslator::getString(const QString& key) const {
  // Falls back to English if g_language is ever out of range. A key missing from the table gives
  // an empty string rather than the key.
  const int language = isLanguage(g_language) ? g_language : EN_US;
  const QString text = d->tables[language].value(key);
  qDebug() << Q_FUNC_INFO << key << text;
  return text;
}
