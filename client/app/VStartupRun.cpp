// The program's whole run; kept apart so that only the programs link the web engine.
#include <QApplication>
#include <QFont>
#include <QQmlApplicationEngine>
#include <QSharedPointer>
#include <QtWebEngine>

#include "app/ImCreateClassManager.h"
#include "app/VStartup.h"
#include "shell/VCrashDump.h"
#include "shell/VOutputMask.h"
#include "shell/VPrivateFiles.h"
#include "shell/VSingleInstance.h"
#include "shell/VTerminationSignals.h"

int VStartup::run(int argc, char* argv[], const std::function<bool()>& afterLoad) {
  // Before anything is written: Qt's own lines name files and addresses in full.
  VOutputMask::install();
  // The names first: they select the data folder the crash dump goes to.
  setProcessAttributes();
  VCrashDump::install();
  VPrivateFiles::protectProgramFolders();
  // Qt 5.15 wants the web engine set up before the application object exists.
  QtWebEngine::initialize();
  QApplication app(argc, argv);
  QFont font;
  setupApplication(font);
  // One program per profile: a later start brings this one to the front and ends.
  VSingleInstance instance;
  switch (instance.claim()) {
    case VSingleInstance::Claim::Taken:
      break;
    case VSingleInstance::Claim::HandedOver:
      return 0;
    case VSingleInstance::Claim::Unanswered:
      // Started from the desktop, nobody reads the output: the user is told, in
      // the user's language. The settings belong to the program holding the profile.
      showStoredLanguage();
      VSingleInstance::tellUnanswered();
      finish();
      return kUnansweredExitCode;
  }
  // SIGTERM and SIGINT leave the event loop like a quit from the tray menu.
  VTerminationSignals terminationSignals;

  int exitCode = -1;
  {
    QQmlApplicationEngine engine;
    QSharedPointer<ImCreateClassManager> classManager = setupEngine(engine);
    QObject::connect(&instance, &VSingleInstance::activationRequested, &engine,
                     [&engine] { bringToFront(engine); });
    if (loadFirstWindow(engine, firstWindow()) && (!afterLoad || afterLoad())) {
      setWindowIconAfterFirstFrame();
      exitCode = QApplication::exec();
    }
    // The engine's threads stop before any window or manager goes away.
    shutdown(classManager);
  }
  // The managers and helpers go while the application object still exists.
  finish();
  return exitCode;
}
