/*
 * Publishes the application's manager singletons to QML as context properties under fixed names,
 * in two steps. The constructor publishes the object itself as "classManager", ties the
 * application's quit signal to onQuit and calls ImManagerLinks::wire. initPreClass then publishes
 * the login manager alone. createPostClass fetches the contact, conversation, group, search and
 * currency managers, publishes each one, and has three of them load their stored data. The private
 * object d holds the QML context and every pointer fetched.
 */
#include "app/ImCreateClassManager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQmlContext>

#include "app/ImCreateClassManagerPrivate.h"
#include "app/ImManagerLinks.h"
#include "contacts/ImContactsManager.h"
#include "contacts/ImGroupAdminManager.h"
#include "contacts/ImGroupChildManager.h"
#include "contacts/ImGroupManager.h"
#include "contacts/ImGroupMemberManager.h"
#include "contacts/ImSearchUserManager.h"
#include "conversations/ImCurrencyManager.h"
#include "conversations/ImSessionListManager.h"
#include "conversations/ImSessionManager.h"
#include "shell/ImLoginManager.h"
#include "shell/ImUiInterface.h"

ImCreateClassManager::ImCreateClassManager(QQmlContext* context, QObject* parent)
    : QObject(parent), d(new ImCreateClassManagerPrivate(context)) {
  // The context is read through d, so d has to exist before this line, which the initializer list
  // makes sure of.
  d->context->setContextProperty(QStringLiteral("classManager"), this);
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
          &ImCreateClassManager::onQuit);
  ImManagerLinks::wire();
}

ImCreateClassManager::~ImCreateClassManager() {
  qDebug() << Q_FUNC_INFO;
  // Only the private object is deleted. The managers it points to come from instance() and are not
  // deleted here.
  delete d;
}

void ImCreateClassManager::initPreClass() {
  qDebug() << Q_FUNC_INFO;
  // The login manager is published on its own, ahead of the managers that createPostClass adds.
  d->loginManager = ImLoginManager::instance();
  d->context->setContextProperty(QStringLiteral("imLoginManager"), d->loginManager);
}

void ImCreateClassManager::createPostClass() {
  qDebug() << Q_FUNC_INFO;
  d->contactsManager = ImContactsManager::instance();
  d->context->setContextProperty(QStringLiteral("contactsManager"), d->contactsManager);
  d->sessionListManager = ImSessionListManager::instance();
  d->context->setContextProperty(QStringLiteral("sessionListManager"), d->sessionListManager);
  d->sessionManager = ImSessionManager::instance();
  // Each login starts with no conversation open, as the account just signed in.
  d->sessionManager->closeSession();
  // The account is read from ImUiInterface at the moment this runs, so createPostClass has to be
  // called after that account is known.
  d->sessionManager->setMyAccount(QString::fromUtf8(ImUiInterface::instance()->GetMyAccount()));
  d->context->setContextProperty(QStringLiteral("sessionManager"), d->sessionManager);
  d->groupManager = ImGroupManager::instance();
  d->context->setContextProperty(QStringLiteral("groupManager"), d->groupManager);
  d->groupAdminManager = ImGroupAdminManager::instance();
  d->context->setContextProperty(QStringLiteral("groupAdminManager"), d->groupAdminManager);
  d->groupMemberManager = ImGroupMemberManager::instance();
  d->context->setContextProperty(QStringLiteral("groupMemberManager"), d->groupMemberManager);
  d->atSearchUserManager = ImSearchUserManager::instance();
  d->context->setContextProperty(QStringLiteral("atSearchUserManager"), d->atSearchUserManager);
  d->groupChildManager = ImGroupChildManager::instance();
  d->context->setContextProperty(QStringLiteral("groupChildManager"), d->groupChildManager);
  d->currencyManager = ImCurrencyManager::instance();
  d->context->setContextProperty(QStringLiteral("currencyManager"), d->currencyManager);
  // What the account has stored shows now, whatever the engine reported before a
  // manager was there to hear it (its friend report can come first): friends and
  // groups before the conversation rows, which take names from them.
  d->contactsManager->initData();
  d->groupManager->initData();
  d->sessionListManager->initData();
}

// This only logs. Nothing is torn down here on quit.
void ImCreateClassManager::onQuit() { qDebug() << Q_FUNC_INFO; }
