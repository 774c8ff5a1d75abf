#ifndef TESMO_CLIENT_SHELL_VLOGGED_H
#define TESMO_CLIENT_SHELL_VLOGGED_H

#include <QByteArray>
#include <QDebug>
#include <QString>
#include <QStringList>
#include <QUrl>

// A file name, path, URL, address, account or id as the output may tell it: by its
// kind and length; a list of them (members, targets, mentions) by its kind and count.
// Desktop sessions keep the output in the journal, and these come from the user
// (folders named by the phone number) or from senders and servers.
class VLogged {
 public:
  VLogged(const char* kind, const QString& text) : m_kind(kind), m_length(text.size()) {}
  VLogged(const char* kind, const QByteArray& text) : m_kind(kind), m_length(text.size()) {}
  VLogged(const char* kind, const QUrl& url) : VLogged(kind, url.toString()) {}
  VLogged(const char* kind, const QStringList& list)
      : m_kind(kind), m_length(list.size()), m_count(true) {}

  friend QDebug operator<<(QDebug debug, const VLogged& logged) {
    const QDebugStateSaver saver(debug);
    debug.nospace() << logged.m_kind << (logged.m_count ? " count " : " length ")
                    << logged.m_length;
    return debug;
  }

 private:
  const char* m_kind;
  int m_length;
  bool m_count = false;
};

#endif
