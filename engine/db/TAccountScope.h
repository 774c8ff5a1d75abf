// Work started for one login stores only into the database that was open for it.
//
// Two counters: the database one moves when another database is set; the login one
// moves with it and also at a logout or a kick-out. Work that outlives its start (a
// queued request, a background task, a download in flight) runs inside a scope of
// the stamp it was started with. Once its login is over, what is still queued for
// it is dropped and it raises no more events; once its database is no longer the
// open one, the services find no database and no contact cache for it, so an
// earlier login never writes into the file of a later one, nor the reverse. Work
// bound to its login (a push) finds no database as soon as its login is over, also
// when the same file is still open; a push received after a login ended and before
// the next one began belongs to the login that ended.
#ifndef TESMO_DB_TACCOUNTSCOPE_H
#define TESMO_DB_TACCOUNTSCOPE_H

#include <cstdint>

class TAccountScope {
 public:
  struct Stamp {
    uint64_t database = 0;
    uint64_t login = 0;
    bool loginBound = false;  // the work stores nothing once its login is over
  };

  // The thread works for stamp until the scope ends; scopes nest.
  explicit TAccountScope(const Stamp& stamp);
  ~TAccountScope();
  TAccountScope(const TAccountScope&) = delete;
  TAccountScope& operator=(const TAccountScope&) = delete;

  static Stamp Current();
  // The current stamp, for work that ends with its login (what a push stores). Between
  // the end of a login and the start of the next, a stamp of no login: what is received
  // then was sent to the login that ended, and stores nothing.
  static Stamp CurrentLogin();
  // The stamp of this thread's scope; the current one outside any scope.
  static Stamp OfThread();
  // Another database was set: the work of the one before stores nothing more. Takes
  // the database lock, so a write that holds it is finished first and the next one
  // sees the change.
  static void NewDatabase();
  // A logout or a kick-out: the login's queued work is dropped. Takes the database
  // lock too: a write of a push that holds it is finished first.
  static void EndLogin();
  // A login starts (the program asks for one, or a new engine runs): pushes received
  // from now on are its own.
  static void BeginLogin();
  // True when this thread works for a database that is no longer the open one, or
  // is bound to a login that is over. Ask it under the database lock before a write,
  // so that no switch comes in between.
  static bool IsStale();
  // True when this thread works for a login that is over (also after IsStale).
  static bool IsLoginOver();

 private:
  bool m_hadScope;
  Stamp m_previous;
};

#endif
