#ifndef TESMO_CLIENT_SHELL_VOUTPUTMASK_H
#define TESMO_CLIENT_SHELL_VOUTPUTMASK_H

#include <QString>
#include <QtGlobal>

// Every line the program writes to its output passes here first. The program's own
// lines tell files, addresses and accounts by kind and length (VLogged); Qt's own
// warnings name them in full (a picture opened with no launcher: its whole path,
// with the sender's file name), and desktop sessions keep the output in the journal.
// Paths, web and file addresses, network addresses and accounts are told as
// "[kind length N]"; the program's own resources ("qrc:") stay as they are.
class VOutputMask {
 public:
  // Puts the mask in front of the handler installed before; returns that handler.
  static QtMessageHandler install();
  static QString masked(const QString& line);
};

#endif
