#ifndef TESMO_TESTS_CLIENT_SHOWNTEXT_H
#define TESMO_TESTS_CLIENT_SHOWNTEXT_H

#include <QRegularExpression>
#include <QString>

// What a shown text reads: without the marks that keep another user's text (a name
// in a notice) apart from the words around it.
inline QString Plain(QString text) {
  text.remove(QRegularExpression(QStringLiteral("[\\x{2066}-\\x{2069}]")));
  return text;
}

#endif
