// The rows the chat view keeps, in the conversation's order: a message takes its
// place among them however late it comes; a conversation that grows while it is
// read keeps what the view shows and caches near its end; older rows go back to the
// local history, from where paging reads them again; a page that comes in keeps the
// message that stood at the view's top in place.
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "conversations/ImMsgEntity.h"
#include "conversations/ImSessionListManager.h"
#include "conversations/ImSessionManager.h"
#include "conversations/ImSessionManagerPrivate.h"

namespace {

// Rows let go between two returns of the heap's free pages.
constexpr int kReturnFreeHeapEvery = 100;

}  // namespace

int ImSessionManager::rowFor(const ImMessageOrder& place) const {
  // Messages mostly come as the newest: the search starts at the end.
  int row = itemCount();
  for (; row > 0; --row) {
    const auto* above = qobject_cast<const ImMsgEntity*>(get(row - 1));
    if (!above || !(place < ImMessageOrder::of(*above))) break;
  }
  return row;
}

bool ImSessionManager::placeIsShown(const ImMessageOrder& place) const {
  if (d->pageKey.isValid() && place < d->pageKey && !d->noMoreMsg) return false;
  return d->holdsNewest || !(d->newerKey < place);
}

void ImSessionManager::labelRow(int row) {
  auto* item = qobject_cast<ImMsgEntity*>(get(row));
  if (!item) return;
  const auto* above = row > 0 ? qobject_cast<const ImMsgEntity*>(get(row - 1)) : nullptr;
  item->setShowTime(!above ||
                    ImSessionManagerPrivate::startsAfterGap(above->sendtime(), item->sendtime()));
}

void ImSessionManager::placeItem(ImMsgEntity* item, bool inOrder) {
  const int row = inOrder ? rowFor(ImMessageOrder::of(*item)) : itemCount();
  const auto* above = row > 0 ? qobject_cast<const ImMsgEntity*>(get(row - 1)) : nullptr;
  // Labelled before it is shown: no view reads it twice.
  item->setShowTime(!above ||
                    ImSessionManagerPrivate::startsAfterGap(above->sendtime(), item->sendtime()));
  d->msgMap.insert(item->id(), item);
  insert(row, item);
  labelRow(row + 1);
}

void ImSessionManager::reposition(ImMsgEntity* item) {
  const int from = indexOf(item);
  if (from < 0) return;
  const ImMessageOrder place = ImMessageOrder::of(*item);
  auto placeOf = [this](int row) {
    const auto* other = qobject_cast<const ImMsgEntity*>(get(row));
    return other ? ImMessageOrder::of(*other) : ImMessageOrder();
  };
  int to = from;
  while (to > 0 && place < placeOf(to - 1)) --to;
  if (to == from)
    while (to + 1 < itemCount() && placeOf(to + 1) < place) ++to;
  move(from, to);
  // The rows whose neighbour above changed: the message, the one under it, and the
  // one that took its old place.
  for (int row : {to, to + 1, from, from + 1}) labelRow(row);
}

void ImSessionManager::followSent(int id) {
  const QVariantMap stored = ImSessionManagerPrivate::storedPlace(id);
  if (stored.isEmpty()) return;
  ImSessionListManager::instance()->followSent(stored.value(QStringLiteral("touser")).toString(),
                                               stored);
  ImMsgEntity* item = getMsgEntity(id);
  if (!item) return;
  item->setMsgid(stored.value(QStringLiteral("msgid")).toInt());
  item->setSendtime(stored.value(QStringLiteral("sendtime")).toString());
  reposition(item);
}

int ImSessionManager::releaseOlderRows(int keep, int batch) {
  keep = qMax(keep, kKeptRows);
  const int rows = itemCount();
  if (rows <= keep + qMax(batch, 0)) return 0;
  const int drop = rows - keep;
  QList<ImMsgEntity*> released;
  released.reserve(drop);
  ImMessageOrder newest;
  for (int row = 0; row < drop; ++row) {
    auto* item = qobject_cast<ImMsgEntity*>(get(row));
    released.append(item);
    if (item && (!newest.isValid() || ImMessageOrder::of(*item) > newest))
      newest = ImMessageOrder::of(*item);
  }
  // The next page starts with the newest row let go: rows arrive in the order they
  // are shown, which need not be the history's order (a live message that came late),
  // and a row read again that is still shown makes no second item.
  if (newest.isValid()) d->pageKey = newest.justAfter();
  removeItems(0, drop);
  // The view drops its rows' delegates when it next lays out; until then their
  // bindings still read the items.
  for (ImMsgEntity* item : released) {
    if (!item) continue;
    d->msgMap.remove(item->id());
    item->deleteLater();
  }
  setNoMoreMsg(false);
  // Rows go oldest first while new ones are made: the heap keeps the freed pages
  // among live ones, so the process would grow with every message although what
  // it holds does not. Now and then they go back to the system.
  d->releasedRows += drop;
  if (d->releasedRows >= kReturnFreeHeapEvery) {
    d->releasedRows = 0;
#ifdef __GLIBC__
    malloc_trim(0);
#endif
  }
  return drop;
}

bool ImSessionManager::pageAwaited() const { return d->pageAwaited; }

int ImSessionManager::pageTopRow() const { return d->pageTopRow; }

void ImSessionManager::beginPage(int row) {
  const auto* top = qobject_cast<const ImMsgEntity*>(get(row));
  d->pageTopRow = row;
  d->pageTopId = top ? top->id() : -1;
  d->countBeforePage = itemCount();
  d->pageAwaited = true;
  emit pagingChanged();
}

void ImSessionManager::endPage() {
  if (!d->pageAwaited) return;
  d->pageAwaited = false;
  emit pagingChanged();
}

int ImSessionManager::pageTopNow() const {
  const int rows = itemCount();
  const int last = qMin(rows - 1, rows - d->countBeforePage + d->pageTopRow);
  for (int row = qMax(0, d->pageTopRow); row <= last; ++row) {
    const auto* item = qobject_cast<const ImMsgEntity*>(get(row));
    if (item && item->id() == d->pageTopId) return row;
  }
  return -1;
}

int ImSessionManager::settlePage() {
  if (!d->pageAwaited) return -1;
  const int row = pageTopNow();
  if (row == d->pageTopRow) return -1;
  endPage();
  return row;
}

void ImSessionManager::endPageWhenNothingCame() {
  // A page asked for again (the one before showed nothing) is still to come.
  if (d->historyDialog != 0) return;
  if (d->pageAwaited && pageTopNow() == d->pageTopRow) endPage();
}
