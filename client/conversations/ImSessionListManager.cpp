#include "conversations/ImSessionListManager.h"

#include <QDebug>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <cstring>

#include "contacts/ImGroupManager.h"
#include "contacts/ImPersonNames.h"
#include "conversations/ImMessageQuery.h"
#include "conversations/ImSessionListManagerPrivate.h"
#include "conversations/ImSessionManager.h"
#include "conversations/ImSessionManagerPrivate.h"
#include "conversations/ImSessionThread.h"
#include "shell/ImNotifyManager.h"
#include "shell/ImUiInterface.h"
#include "shell/VConfig.h"
#include "shell/VExitCleanup.h"
#include "shell/VTranslator.h"

namespace {
using namespace ImMessageColumns;
// Reads one result row into the row's column fields; fromuser, touser and the
// message type are read by the caller, which needs them first.
class RowReader {
 public:
  RowReader(ImUiInterface* engine, long set, ImSessionTexts* texts)
      : m_engine(engine), m_set(set), m_texts(texts) {}
  int number(int row, Column col) const { return m_engine->DBGetIntValue(m_set, row, col); }
  ImSessionRow::Text text(int row, Column col) const {
    return m_texts->add(m_engine->DBGetStrValue(m_set, row, col));
  }
  void read(int row, ImSessionRow* r) const {
    r->id = number(row, kId);
    r->msgid = number(row, kMsgid);
    r->fromgroup = text(row, kFromgroup);
    r->fromver = text(row, kFromver);
    r->device = number(row, kDevice);
    r->totype = number(row, kTotype);
    r->content = text(row, kContent);
    r->remark = text(row, kRemark);
    r->localpath = text(row, kLocalpath);
    r->fileurl = text(row, kFileurl);
    r->sendflag = number(row, kSendflag);
    r->sendstate = number(row, kSendstate);
    r->localsend = number(row, kLocalsend);
    r->seeflag = number(row, kSeeflag);
    r->atflag = number(row, kAtflag);
    r->cancelflag = number(row, kCancelflag);
    r->sendtime = text(row, kSendtime);
    // Every statement that reads rows for the list reads undeleted rows only.
    r->deleted = 0;
  }

 private:
  ImUiInterface* m_engine;
  long m_set;
  ImSessionTexts* m_texts;
};

// ImUiInterface::peerOf on UTF-8 texts: `touser` when it is not the own
// account, else `fromuser`.
bool IsOwn(const char* touser, int length, const QByteArray& ownUtf8, const QString& own) {
  if (length == ownUtf8.size() && memcmp(touser, ownUtf8.constData(), size_t(length)) == 0)
    return true;
  // Other bytes can still read as the same text when they are not valid UTF-8.
  for (int i = 0; i < length; ++i)
    if (static_cast<unsigned char>(touser[i]) >= 0x80)
      return QString::fromUtf8(touser, length) == own;
  return false;
}

// Room for the texts of a typical row, so that the buffer seldom grows.
constexpr int kTextBytesPerRow = 320;
// Pages of older messages read for one that shows something, when the newest does
// not: the first small (one is usually near), the further ones larger.
constexpr int kLookBack = 30;
constexpr int kLookBackFurther = 500;

enum class Newest { Shown, TookOlder, Nothing };

// When the conversation's newest message shows nothing in the chat (a notice
// without a line), the row takes the newest one that does, however far back, as the
// row stood when that message came (such notices leave a row alone when they come
// in). With none at all the conversation has no row, as when such a notice comes in
// live: a group with only such notices, or one the user deleted.
Newest TakeNewestShown(ImUiInterface* engine, ImSessionRow* r, ImSessionTexts& texts) {
  if (!ImSessionListManagerPrivate::showsNothing(r->msgtype,
                                                 QString::fromUtf8(texts.bytes(r->content))))
    return Newest::Shown;
  ImMessageOrder read(QString::fromUtf8(texts.bytes(r->sendtime)), r->msgid, r->id);
  for (int pageSize = kLookBack;; pageSize = kLookBackFurther) {
    const QString sql = ImMessageQuery::page(r->account, r->totype, read, pageSize);
    const long set = sql.isEmpty() ? 0 : engine->DBSelectSql(sql.toUtf8().constData());
    const int count = set != 0 ? engine->DBGetRecordCount(set) : 0;
    const auto number = [engine, set](int row, Column col) {
      return engine->DBGetIntValue(set, row, col);
    };
    int found = -1;
    ImMessageOrder oldest;
    for (int row = 0; row < count && found < 0; ++row) {
      oldest = ImMessageOrder(QString::fromUtf8(engine->DBGetStrValue(set, row, kSendtime)),
                              number(row, kMsgid), number(row, kId));
      // The chat hides a received message once it was recalled; its notice is newer.
      if (number(row, kRevokeflag) == 1 && number(row, kSendflag) == 0) continue;
      // Only a notice's content says whether it shows something.
      const int msgtype = number(row, kMsgtype);
      if (msgtype != 6 ||
          !ImSessionListManagerPrivate::showsNothing(
              msgtype, QString::fromUtf8(engine->DBGetStrValue(set, row, kContent))))
        found = row;
    }
    if (found >= 0) {
      const RowReader reader(engine, set, &texts);
      r->fromuser = reader.text(found, kFromuser);
      r->touser = reader.text(found, kTouser);
      r->msgtype = reader.number(found, kMsgtype);
      reader.read(found, r);
      r->revokeflag = reader.number(found, kRevokeflag) == 1 ? 1 : 0;
    }
    engine->DBRelease(set);
    if (found >= 0) return Newest::TookOlder;
    if (count < pageSize) return Newest::Nothing;
    read = oldest;
  }
}

// The row's fields of the message it shows.
void ShowOn(ImMsgEntity* item, const QVariantMap& map, const QString& account) {
  // The row shows this message from now on: its id says which one, its server id
  // and time where it stands in the conversation.
  const int id = map.value(QStringLiteral("id")).toInt();
  if (id > 0) {
    item->setId(id);
    item->setMsgid(map.value(QStringLiteral("msgid")).toInt());
  }
  item->setContent(map.value(QStringLiteral("content")).toString());
  // Who wrote it: a name that comes later is looked up by these.
  item->setFromuser(map.value(QStringLiteral("fromuser")).toString());
  item->setSendflag(map.value(QStringLiteral("sendflag")).toInt());
  item->setRemark(map.value(QStringLiteral("remark")).toString());
  item->setAtflag(0);
  item->setSendtime(map.value(QStringLiteral("sendtime")).toString());
  item->setMsgtype(map.value(QStringLiteral("msgtype")).toInt());
  item->setRevokeflag(map.value(QStringLiteral("revokeflag")).toInt());
  item->setFromName(map.value(QStringLiteral("totype")).toInt() == 1
                        ? ImSessionListManagerPrivate::groupFromName(map, account)
                        : map.value(QStringLiteral("fromName")).toString());
  item->setChampflag(ImSessionListManagerPrivate::champFlagOf(account));
}

// Whether the row shows a message that comes after this one in the conversation's
// order. The placeholder of a conversation opened from the contacts, and a row
// whose messages were deleted, show none; a map without an id or a time names no
// place.
bool ShowsLater(const ImMsgEntity* item, const QVariantMap& map) {
  const int shown = item->id();
  if (shown <= 0 || shown == ImSessionListManager::kPlaceholderId) return false;
  const ImMessageOrder place = ImMessageOrder::of(map);
  if (place.id() <= 0 || place.sendtime().isEmpty()) return false;
  return place < ImMessageOrder::of(*item);
}
}  // namespace

ImSessionListManager::ImSessionListManager()
    : ImSessionListManager(std::make_unique<ImSessionListManagerPrivate>(nullptr)) {}

ImSessionListManager::ImSessionListManager(std::unique_ptr<ImSessionListManagerPrivate> data)
    : ImBaseListModel(nullptr, data->list.items()), d(std::move(data)) {
  qRegisterMetaType<ImSessionListManager*>("ImSessionListManager*");
  connect(ImUiInterface::instance()->notifyManager(), &ImNotifyManager::notify, this,
          &ImSessionListManager::onNotify);
  connect(d->thread, &ImSessionThread::msgCountChange, this,
          &ImSessionListManager::onMsgCountChange);
  connect(d->thread, &ImSessionThread::msgAtFlagChange, this,
          &ImSessionListManager::onMsgAtFlagChange);
  connect(VTranslator::instance(), &VTranslator::currentLanguageChanged, this,
          &ImSessionListManager::retranslateRows);
  connect(ImPersonNames::instance(), &ImPersonNames::namesArrived, this,
          &ImSessionListManager::renameRows);
  setItemMaker([this](int row) -> QObject* {
    ImSessionRow* r = d->list.row(row);
    if (!r) return nullptr;
    if (!r->entity) r->entity = new ImMsgEntity(r->toMap(), nullptr);
    return r->entity.data();
  });
}

void ImSessionListManager::rowsInsertedHook(int first, int count) {
  d->list.inserted(first, count);
}

void ImSessionListManager::rowsRemovedHook(int first, int count) { d->list.removed(first, count); }

void ImSessionListManager::rowMovedHook(int from, int to) { d->list.moved(from, to); }

void ImSessionListManager::rowsResetHook() { d->list.cleared(); }

bool ImSessionListManager::rowsConsistent() const { return d->list.consistent(); }

ImSessionListManager::~ImSessionListManager() {
  // No badge push from here: the chat manager may be gone already at exit.
  deleteRows();
  // The counters thread stops and joins with the private part.
  d.reset();
}

ImSessionListManager* ImSessionListManager::instance() {
  static ImSessionListManager* s_instance = nullptr;
  return VExitCleanup::singleton(s_instance, [] { return new ImSessionListManager; });
}

void ImSessionListManager::initData() {
  qDebug() << Q_FUNC_INFO;
  ImUiInterface* engine = ImUiInterface::instance();
  const long set = engine->DBSelectSql(ImSessionListManagerPrivate::kListQuery);
  if (!set) {
    // The rows stay as they are: an unreadable store is no reason to lose them.
    qWarning() << Q_FUNC_INFO << "the conversation list cannot be read";
    return;
  }
  const QString own = VConfig::instance()->value(QStringLiteral("MY_ACCOUNT")).toString();
  // The rows the user has stay, also those with no stored message yet (a group just
  // joined, a chat opened from a search); the ones the store names are read anew
  // into the rows they had. The model lists none while they are read.
  const QList<ImSessionRow*> listed = own == d->builtFor ? d->list.rows() : QList<ImSessionRow*>();
  d->builtFor = own;
  d->list.beginRebuild();
  d->beginRemarks();
  reset();
  const int count = engine->DBGetRecordCount(set);
  const QByteArray ownUtf8 = own.toUtf8();
  ImSessionTexts texts(count * kTextBytesPerRow);
  const RowReader reader(engine, set, &texts);
  QList<ImSessionRow*> built;
  built.reserve(count);
  d->list.reserve(count);
  // The counters are asked for once the rows stand, so that the worker's
  // queries do not compete with the rows still being read.
  QStringList accounts;
  QList<int> types;
  accounts.reserve(count);
  types.reserve(count);
  bool reordered = false;
  // Rows a notice left with nothing to show; the state of listed rows read anew for
  // such a notice, as the user had them before.
  QList<ImSessionRow*> dropped;
  QHash<QString, QVariantMap> before;
  for (int row = 0; row < count; ++row) {
    const ImSessionRow::Text fromuser = reader.text(row, kFromuser);
    const ImSessionRow::Text touser = reader.text(row, kTouser);
    const ImSessionRow::Text peer =
        IsOwn(texts.data(touser), touser.length, ownUtf8, own) ? fromuser : touser;
    if (peer.length == 0) continue;
    const QString account = QString::fromUtf8(texts.data(peer), peer.length);
    const int msgtype = reader.number(row, kMsgtype);
    if (msgtype == 6) {
      ImSessionRow* had = d->list.find(account);
      if (had && !d->list.renewed(had) && listed.contains(had))
        before.insert(account, had->entity ? had->entity->getData() : had->toMap());
    }
    // Rows come newest first: a second row of one conversation is older and
    // must not replace what the first one shows.
    ImSessionRow* r = d->list.create(account);
    if (!r) continue;
    r->fromuser = fromuser;
    r->touser = touser;
    r->msgtype = msgtype;
    reader.read(row, r);
    // Only notices can show nothing.
    if (r->msgtype == 6) {
      const Newest newest = TakeNewestShown(engine, r, texts);
      if (newest == Newest::Nothing) {
        // Deleted with the rows the rebuild leaves out: the rows listed before may
        // name it.
        dropped.append(d->list.take(account));
        continue;
      }
      reordered |= newest == Newest::TookOlder;
    }
    d->decorate(*r, texts, r->sendflag == 1 ? r->touser : r->fromuser);
    if (r->msgtype != 0)
      r->content = texts.add(ImSessionListManagerPrivate::shownContent(
          r->msgtype, QString::fromUtf8(texts.bytes(r->content)), r->sendflag,
          QString::fromUtf8(texts.bytes(r->fromName.length > 0 ? r->fromName : r->name))));
    // A recall notice is the newest: the row reads as the recall it tells of.
    if (r->msgtype == 9) r->revokeflag = 1;
    built.append(r);
  }
  if (reordered) {
    // Rows that took an older message stand where that message puts them.
    std::stable_sort(built.begin(), built.end(),
                     [&texts](const ImSessionRow* a, const ImSessionRow* b) {
                       return texts.bytes(a->sendtime) > texts.bytes(b->sendtime);
                     });
  }
  for (const ImSessionRow* row : listed) {
    const QString account = row->account;
    if (account.isEmpty()) continue;
    // Only a row the store does not name, or names with nothing to show, costs a map.
    QVariantMap kept;
    if (d->list.contains(account)) {
      if (d->list.renewed(row)) continue;
      kept = row->entity ? row->entity->getData() : row->toMap();
    } else {
      kept = before.value(account);
      if (kept.isEmpty()) continue;
    }
    ImSessionRow* r = d->list.create(account);
    ImSessionListManagerPrivate::decorate(kept, account, account);
    r->entity = new ImMsgEntity(kept, nullptr);
    r->totype = kept.value(QStringLiteral("totype")).toInt();
    r->sendtime = texts.add(kept.value(QStringLiteral("sendtime")).toString());
    // Where its time puts it among the newest-first rows.
    const QByteArray time = texts.bytes(r->sendtime);
    auto at = std::find_if(built.begin(), built.end(), [&texts, &time](const ImSessionRow* b) {
      return texts.bytes(b->sendtime) < time;
    });
    built.insert(at, r);
  }
  for (const ImSessionRow* r : built) {
    accounts.append(r->account);
    types.append(r->totype);
  }
  // The buffer is complete: the rows share it from here on.
  for (ImSessionRow* r : built) r->texts = texts.buffer();
  insertRows(built);
  engine->DBRelease(set);
  deleteTaken(dropped + d->list.endRebuild());
  d->endRemarks();
  // One request for all rows, answered row by row in this order.
  if (!accounts.isEmpty()) emit d->thread->updateCounters(accounts, types);
  emit dataComplete();
  // Every row is new and counts nothing until the worker answers.
  d->unreadTotal = 0;
  ImSessionManager::instance()->setUnReadMsgCount(0);
}

void ImSessionListManager::insertRows(const QList<ImSessionRow*>& rows) {
  if (rows.isEmpty()) return;
  // The items are made when asked for; the model lists the rows without them,
  // except rows kept from before, which bring theirs. The model shows the list's
  // last item first.
  QList<QObject*> items;
  items.reserve(rows.size());
  for (auto it = rows.crbegin(); it != rows.crend(); ++it) items.append((*it)->entity.data());
  d->list.stage(rows);
  prependItems(items);
}

void ImSessionListManager::parseData(const QList<QObject*>& itemList) {
  // Made items join as rows of their own, owned by the list like rebuilt ones;
  // an item without a conversation, or of one already listed, is left out.
  QList<QObject*> kept;
  QList<ImSessionRow*> rows;
  for (QObject* item : itemList) {
    auto* entity = qobject_cast<ImMsgEntity*>(item);
    const QString account = entity ? entity->account() : QString();
    ImSessionRow* r = account.isEmpty() ? nullptr : d->list.create(account);
    if (!r) continue;
    r->entity = entity;
    kept.append(item);
    rows.prepend(r);  // the model shows the list's last item first
  }
  if (kept.isEmpty()) return;
  d->list.stage(rows);
  prependItems(kept);
}

void ImSessionListManager::wipeData() {
  if (!deleteRows()) return;
  doUpdateUnReadMsgCount();
}

bool ImSessionListManager::deleteRows() {
  const QList<ImSessionRow*> rows = d->list.takeAll();
  if (rows.isEmpty()) return false;
  // One reset instead of a removal per destroyed row.
  reset();
  deleteTaken(rows);
  return true;
}

void ImSessionListManager::deleteTaken(const QList<ImSessionRow*>& rows) {
  for (ImSessionRow* row : rows) {
    // Only the items that were asked for exist; QML's references to them are
    // guarded and become null.
    delete row->entity.data();
    delete row;
  }
}

ImMsgEntity* ImSessionListManager::entityOf(ImSessionRow* row) const {
  if (row->entity) return row->entity;
  // Through the model, so that the row lists the item it made.
  const int index = d->list.indexOf(row);
  if (index >= 0) get(index);
  // A row that left the model (only QML's own removals do that) still answers.
  if (!row->entity) row->entity = new ImMsgEntity(row->toMap(), nullptr);
  return row->entity;
}

void ImSessionListManager::updateData(const QVariantMap& map) { updateData(map, false); }

void ImSessionListManager::updateData(const QVariantMap& message, bool isEmpty) {
  if (message.isEmpty()) return;
  QVariantMap map = message;
  const QString account =
      ImUiInterface::instance()->getPeerAccount(map.value(QStringLiteral("fromuser")).toString(),
                                                map.value(QStringLiteral("touser")).toString());
  if (account.isEmpty()) return;
  map.insert(QStringLiteral("account"), account);
  map.insert(QStringLiteral("atflag"), 0);
  const int totype = map.value(QStringLiteral("totype")).toInt();
  if (ImSessionRow* row = d->list.find(account)) {
    // A history download hands over older messages too, and a message may come
    // late (a copy, a push repeated after a loss): one that the list table does
    // not name as the conversation's newest, or that comes before the one the
    // row shows in the conversation's order, must not replace the text of the
    // row nor move it.
    const bool superseded = !isEmpty && (ImSessionListManagerPrivate::superseded(
                                             account, map.value(QStringLiteral("id")).toInt()) ||
                                         ShowsLater(entityOf(row), map));
    if (!isEmpty && !superseded) ShowOn(entityOf(row), map, account);
    if (!superseded && VConfig::instance()->autoMoveToTop()) move(d->list.indexOf(row), 0);
  } else {
    ImSessionListManagerPrivate::decorate(map, account, account);
    ImSessionRow* r = d->list.create(account);
    r->entity = new ImMsgEntity(map, nullptr);
    d->list.stage({r});
    insert(0, r->entity);
  }
  requestCounters(account, totype);
}

void ImSessionListManager::showMessage(const QString& account, const QVariantMap& map) {
  if (ImSessionRow* row = account.isEmpty() ? nullptr : d->list.find(account))
    ShowOn(entityOf(row), map, account);
}

void ImSessionListManager::followSent(const QString& account, const QVariantMap& stored) {
  ImSessionRow* row = account.isEmpty() ? nullptr : d->list.find(account);
  const int id = stored.value(QStringLiteral("id")).toInt();
  if (!row || id <= 0 || (row->entity ? row->entity->id() : row->id) != id) return;
  ImMsgEntity* item = entityOf(row);
  item->setMsgid(stored.value(QStringLiteral("msgid")).toInt());
  item->setSendtime(stored.value(QStringLiteral("sendtime")).toString());
}

void ImSessionListManager::removeSession(const QString& account) {
  ImSessionRow* row = account.isEmpty() ? nullptr : d->list.find(account);
  if (!row) return;
  ImUiInterface* engine = ImUiInterface::instance();
  const QString quoted = ImMessageQuery::quoted(account);
  // Every message of the conversation, in both directions for a person.
  const QString messages =
      row->totypeOf() == 1 ? QStringLiteral("touser=%1 and totype=1").arg(quoted)
                           : ImMessageQuery::personRows(account) + QStringLiteral(" and totype=0");
  // Its mentions go too: a message that brings the conversation back (a notice after
  // leaving a group) must not bring back their tip.
  if (engine->dbExecSql(QStringLiteral("delete FROM nq_messagenew WHERE account=") + quoted) &&
      engine->dbExecSql(QStringLiteral("UPDATE nq_message SET deleted=1, atflag=0 WHERE ") +
                        messages))
    qDebug() << Q_FUNC_INFO << "remove from db done! ";
  // Unknown by account while the model drops the row.
  d->list.take(account);
  ImBaseListModel::removeItem(d->list.indexOf(row));
  delete row->entity.data();
  delete row;
  doUpdateUnReadMsgCount();
}

void ImSessionListManager::markRecalled(const QString& account, int id, int sendflag,
                                        const QString& fromName) {
  ImSessionRow* row = account.isEmpty() ? nullptr : d->list.find(account);
  if (!row || !ImSessionListManagerPrivate::showsRecallOf(account, id)) return;
  ImMsgEntity* item = entityOf(row);
  item->setRevokeflag(1);
  item->setSendflag(sendflag);
  if (!fromName.isEmpty()) item->setFromName(fromName);
}

void ImSessionListManager::retranslateRows() {
  const QList<ImSessionRow*> rows = d->list.byAccount().values();
  for (ImSessionRow* row : rows) {
    const int msgtype = row->entity ? row->entity->msgtype() : row->msgtype;
    if (msgtype != 6 && msgtype != 7 && msgtype != 9) continue;
    ImMsgEntity* item = entityOf(row);
    // A notice's line is made from the stored notice; the others need no text.
    const QString stored =
        msgtype == 6 ? ImSessionManagerPrivate::storedField(item->id(), "content") : QString();
    item->setContent(ImSessionListManagerPrivate::shownContent(
        msgtype, stored, item->sendflag(),
        item->fromName().isEmpty() ? item->name() : item->fromName()));
  }
}

void ImSessionListManager::renameRows(const QString& group, const QString& account) {
  // Any name at all: the friend list was read again, which rebuilds the list.
  if (group.isEmpty() && account.isEmpty()) return;
  QList<ImSessionRow*> rows;
  if (!group.isEmpty()) {
    if (ImSessionRow* row = d->list.find(group)) rows.append(row);
  } else {
    rows = d->list.byAccount().values();
  }
  for (ImSessionRow* row : rows) {
    const ImMsgEntity* made = row->entity;
    const int totype = row->totypeOf();
    if (totype == 0) {
      if (row->account != account) continue;
      // A person's row is named by the person's details, as a rebuild names it.
      QVariantMap names{{QStringLiteral("totype"), 0}};
      ImSessionListManagerPrivate::decorate(names, account, account);
      ImMsgEntity* item = entityOf(row);
      if (names.contains(QStringLiteral("name")))
        item->setName(names.value(QStringLiteral("name")).toString());
      if (names.contains(QStringLiteral("icon")))
        item->setIcon(names.value(QStringLiteral("icon")).toString());
      item->setChampflag(names.value(QStringLiteral("champflag")).toInt());
      continue;
    }
    const QString fromuser = made ? made->fromuser() : row->text(row->fromuser);
    if (!account.isEmpty() && fromuser != account) continue;
    const int msgtype = made ? made->msgtype() : row->msgtype;
    // A recalled message's row names who recalled it, which its message does not tell.
    if ((made ? made->revokeflag() : row->revokeflag) == 1 && msgtype != 9) continue;
    const QVariantMap message{
        {QStringLiteral("fromuser"), fromuser},
        {QStringLiteral("sendflag"), made ? made->sendflag() : row->sendflag},
        {QStringLiteral("remark"), made ? made->remark() : row->text(row->remark)}};
    const QString fromName = ImSessionListManagerPrivate::groupFromName(message, row->account);
    if (fromName != (made ? made->fromName() : row->text(row->fromName)))
      entityOf(row)->setFromName(fromName);
    // A notice's line names members by what is known of them too, a recall's its sender.
    if (msgtype == 6 || msgtype == 9) {
      ImMsgEntity* item = entityOf(row);
      const QString stored =
          msgtype == 6 ? ImSessionManagerPrivate::storedField(item->id(), "content") : QString();
      item->setContent(
          ImSessionListManagerPrivate::shownContent(msgtype, stored, item->sendflag(), fromName));
    }
  }
}

void ImSessionListManager::requestCounters(const QString& account, int totype) {
  emit d->thread->updateMsgCount(account, totype);
  if (totype == 1) emit d->thread->updateAtFlag(account);
}

void ImSessionListManager::updateMsgCount(const QString& account, int type) {
  emit d->thread->updateMsgCount(account, type);
}

void ImSessionListManager::updateAtFlag(const QString& account) {
  emit d->thread->updateAtFlag(account);
}

void ImSessionListManager::resetUnReadMsgCount(const QString& account) {
  ImSessionRow* row = account.isEmpty() ? nullptr : d->list.find(account);
  if (!row) return;
  row->setUnReadMsgCount(0);
  const int totype = row->totypeOf();
  ImSessionManager::instance()->setAllMessageRead(account, totype);
  ImSessionManager::instance()->updateUnReadMsgCount();
  // A count the worker made before the messages were marked read may still be
  // on its way; a fresh one follows it and has the last word.
  updateMsgCount(account, totype);
}

void ImSessionListManager::resetAtflag(const QString& account) {
  ImSessionRow* row = account.isEmpty() ? nullptr : d->list.find(account);
  if (row) row->setAtflag(0);
}

template <typename Value, typename FromItem, typename FromRow>
Value ImSessionListManager::readRow(int index, FromItem fromItem, FromRow fromRow) const {
  const QList<QObject*>& items = d->list.itemList();
  if (index < 0 || index >= items.size()) return Value();
  // A made item is what QML reads and may have written; the fields only
  // stand for an item that does not exist yet.
  if (QObject* item = items.at(index)) {
    auto* entity = qobject_cast<ImMsgEntity*>(item);
    return entity ? fromItem(entity) : Value();
  }
  const ImSessionRow* row = d->list.row(index);
  return row ? fromRow(row) : Value();
}

int ImSessionListManager::getNextUnReadIndex() {
  for (int index = 0; index < itemCount(); ++index) {
    const int count = readRow<int>(
        index, [](ImMsgEntity* e) { return e->unReadMsgCount(); },
        [](const ImSessionRow* r) { return r->unReadMsgCount; });
    if (count > 0) return index;
  }
  return 0;
}

QString ImSessionListManager::getSessionAccount(int index) {
  return readRow<QString>(
      index, [](ImMsgEntity* e) { return e->account(); },
      [](const ImSessionRow* r) { return r->account; });
}

QString ImSessionListManager::getSessionName(int index) {
  return readRow<QString>(
      index, [](ImMsgEntity* e) { return e->name(); },
      [](const ImSessionRow* r) { return r->text(r->name); });
}

QString ImSessionListManager::getSessionIcon(int index) {
  return readRow<QString>(
      index, [](ImMsgEntity* e) { return e->icon(); },
      [](const ImSessionRow* r) { return r->text(r->icon); });
}

int ImSessionListManager::getSessionTotype(int index) {
  return readRow<int>(
      index, [](ImMsgEntity* e) { return e->totype(); },
      [](const ImSessionRow* r) { return r->totype; });
}

int ImSessionListManager::getSessionTitle(int index) {
  return readRow<int>(
      index, [](ImMsgEntity* e) { return e->title(); },
      [](const ImSessionRow* r) { return r->title; });
}

int ImSessionListManager::getSessionChampFlag(int index) {
  return readRow<int>(
      index, [](ImMsgEntity* e) { return e->champflag(); },
      [](const ImSessionRow* r) { return r->champflag; });
}

ImMsgEntity* ImSessionListManager::getSession(const QString& account) const {
  ImSessionRow* row = d->list.find(account);
  return row ? entityOf(row) : nullptr;
}

void ImSessionListManager::setSessionName(const QString& account, const QString& name) {
  if (ImSessionRow* row = d->list.find(account)) entityOf(row)->setName(name);
}

int ImSessionListManager::searchAtMsg(const QString& account, int flag) {
  return ImUiInterface::instance()->SearchAtMsg(account.toUtf8().constData(), flag);
}

int ImSessionListManager::getAllUnReadMsgCount() {
  qint64 total = 0;
  ImGroupManager* groups = ImGroupManager::instance();
  const QHash<QString, ImSessionRow*>& sessions = d->list.byAccount();
  for (auto it = sessions.cbegin(); it != sessions.cend(); ++it) {
    const int count = it.value()->unReadMsgCountOf();
    // A muted conversation keeps its own count but adds nothing to the badge.
    if (count > 0 && !groups->isGroupMute(it.key())) total += count;
  }
  return static_cast<int>(qMin<qint64>(total, INT_MAX));
}

void ImSessionListManager::doUpdateUnReadMsgCount() {
  d->unreadTotal = getAllUnReadMsgCount();
  ImSessionManager::instance()->setUnReadMsgCount(d->unreadTotal);
}

void ImSessionListManager::onNotify(const UIMessage* pMsg) {
  if (!pMsg || pMsg->m_Method != _EVENT_COME_FINISHIMHISTORY) return;
  qDebug() << Q_FUNC_INFO << pMsg->m_Method << pMsg->m_Status;
  if (pMsg->m_Status == 0) initData();
}

void ImSessionListManager::onMsgCountChange(const QString& account, int count) {
  ImSessionRow* row = d->list.find(account);
  if (!row) return;
  const int before = row->unReadMsgCountOf();
  row->setUnReadMsgCount(count);
  // The badge follows the count that just arrived, not the one before it. A
  // rebuild brings one answer per row: the change is added rather than the
  // whole list summed again for each.
  if (before == count || ImGroupManager::instance()->isGroupMute(account)) return;
  d->unreadTotal = qBound(0, d->unreadTotal + count - before, INT_MAX);
  ImSessionManager::instance()->setUnReadMsgCount(d->unreadTotal);
}

void ImSessionListManager::onMsgAtFlagChange(const QString& account, int atFlag) {
  if (ImSessionRow* row = d->list.find(account)) row->setAtflag(atFlag);
}
