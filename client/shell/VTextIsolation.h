#ifndef TESMO_CLIENT_SHELL_VTEXTISOLATION_H
#define TESMO_CLIENT_SHELL_VTEXTISOLATION_H

#include <QString>

// Another user's text (a name, an introduction, a notice's part) as shown: each line
// its own isolated run, FIRST STRONG ISOLATE ... POP DIRECTIONAL ISOLATE, so that its
// direction marks end with it and turn neither the text after it nor the alignment.
// For showing only: what is stored and sent stays as it came.
namespace VTextIsolation {

QString isolate(const QString& text);
// The same where it matters: a text with nothing of right-to-left (no right-to-left
// letter, Arabic digit or direction mark) stays as it is, since in a left-to-right
// line it reads the same isolated or not, and a line laid out without isolates costs
// less. For a line whose own words are left to right only.
QString isolateRightToLeft(const QString& text);

}  // namespace VTextIsolation

#endif
