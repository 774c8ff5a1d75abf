#ifndef TESMO_TESTS_CLIENT_SHOWNFILECHOOSER_H
#define TESMO_TESTS_CLIENT_SHOWNFILECHOOSER_H

// Qt's file chooser as it shows: with no platform helper (offscreen, a bare X
// server) the program's choosers are widget dialogs.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>

namespace ClientTest {

// The chooser on screen; null when none shows.
inline QFileDialog* ShownFileChooser() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QFileDialog*>(widget))
      if (dialog->isVisible()) return dialog;
  return nullptr;
}

// Takes the file in the chooser on screen, as a person's typing of its path and OK
// do; false when none shows.
inline bool ChooseInShownChooser(const QString& path) {
  QFileDialog* dialog = ShownFileChooser();
  if (!dialog) return false;
  // Its name field: selectFile leaves a field that has the keyboard as it is.
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!name) return false;
  name->setText(path);
  // The chooser's own OK: it checks the file and hands it on.
  static_cast<QDialog*>(dialog)->accept();
  return true;
}

}  // namespace ClientTest

#endif
