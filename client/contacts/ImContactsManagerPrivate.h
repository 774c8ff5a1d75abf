#ifndef TESMO_CLIENT_CONTACTS_IMCONTACTSMANAGERPRIVATE_H
#define TESMO_CLIENT_CONTACTS_IMCONTACTSMANAGERPRIVATE_H

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include "contacts/ImContactsManager.h"

class ImContactsThread;
class ImUserEntity;

// The data of ImContactsManager: one entity per listed account, the dialog id of
// the latest request of each kind (0: none outstanding) and the checkuser paging (pages of rows).
class ImContactsManagerPrivate {
 public:
  ImContactsManagerPrivate();
  ~ImContactsManagerPrivate();

  QMap<QString, ImUserEntity*> m_accounts;
  int m_nUpdateUserInfoDid = 0;
  int m_nCheckMoreMembersDid = 0;
  int m_nCheckMoreMembersPage = 0;
  int m_nCheckMoreMembersPageSize = ImContactsManager::kCheckPageSize;
  int m_nBatchInviteDid = 0;
  int m_nSetRemarkDid = 0;
  int m_nSearchAccountDid = 0;
  // Whom the request still out of each kind was sent for: its answer names them.
  QString m_checkGroup;
  // Every black-list change still out, by dialog id, with its person: people blocked
  // one after the other are each answered on their own.
  QHash<int, QString> m_blackListChanges;
  QString m_remarkAccount;
  ImContactsThread* m_contactsThread;
};

#endif
