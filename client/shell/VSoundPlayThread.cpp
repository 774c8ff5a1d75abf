#include "shell/VSoundPlayThread.h"

#include <QAudioDeviceInfo>
#include <QAudioOutput>
#include <QBuffer>
#include <QDebug>
#include <QElapsedTimer>
#include <QTimer>

#include "shell/VWaveFile.h"

namespace {
// Room for what the device still holds when the last samples went to it.
constexpr qint64 kTailMs = 250;

// The default output where it takes the sound; else, as without a sound server
// (where the default names no device), the first output that does.
QAudioDeviceInfo OutputFor(const QAudioFormat& format) {
  const QAudioDeviceInfo preferred = QAudioDeviceInfo::defaultOutputDevice();
  if (!preferred.isNull() && preferred.isFormatSupported(format)) return preferred;
  const auto devices = QAudioDeviceInfo::availableDevices(QAudio::AudioOutput);
  for (const QAudioDeviceInfo& device : devices)
    if (!device.isNull() && device.isFormatSupported(format)) return device;
  return QAudioDeviceInfo();
}

// Lives in the sound thread. Each output is made there, as a child of the worker,
// and deleted there once its sound ended or failed: a sound object made on one
// thread and used from another warns and is never freed. A plain audio output
// rather than a sound effect: those share one hidden parent with the media players
// of the main thread, made on whichever thread comes first, and the other thread's
// players then start with a parent of another thread.
class SoundWorker : public QObject {
 public:
  explicit SoundWorker(VSoundPlayThread* owner) : m_owner(owner) {}

  void play(const QString& source) {
    VWaveFile wave;
    QString error;
    if (!VWaveFile::read(source, &wave, &error)) {
      qWarning() << "cannot play" << source << error;
      emit m_owner->finished(source);
      return;
    }
    const QAudioDeviceInfo device = OutputFor(wave.format);
    if (device.isNull()) {
      qWarning() << "cannot play" << source << "no audio output for it";
      emit m_owner->finished(source);
      return;
    }
    auto* output = new QAudioOutput(device, wave.format, this);
    auto* samples = new QBuffer(output);
    samples->setData(wave.samples);
    samples->open(QIODevice::ReadOnly);
    const auto done = [this, output, source] {
      if (output->property("done").toBool()) return;
      output->setProperty("done", true);
      // Stopping reports the state again: the mark keeps that from ending it twice.
      output->stop();
      output->deleteLater();
      emit m_owner->finished(source);
    };
    // Idle comes once the last samples went to the device, which still holds some
    // to play: stopped at once, the sound would lose its end.
    const qint64 lengthMs = wave.format.durationForBytes(wave.samples.size()) / 1000;
    QElapsedTimer clock;
    clock.start();
    connect(output, &QAudioOutput::stateChanged, this,
            [output, source, done, lengthMs, clock](QAudio::State state) {
              if (output->property("done").toBool()) return;
              if (state == QAudio::IdleState) {
                QTimer::singleShot(qMax<qint64>(0, lengthMs - clock.elapsed()) + kTailMs, output,
                                   done);
              } else if (state == QAudio::StoppedState && output->error() != QAudio::NoError) {
                qWarning() << "cannot play" << source << "audio error" << output->error();
                done();
              }
            });
    output->start(samples);
    if (output->state() == QAudio::StoppedState && output->error() != QAudio::NoError) {
      qWarning() << "cannot play" << source << "audio error" << output->error();
      done();
    }
  }

 private:
  VSoundPlayThread* m_owner;
};
}  // namespace

VSoundPlayThread::VSoundPlayThread(QObject* parent) : QObject(parent) {
  auto* worker = new SoundWorker(this);
  worker->moveToThread(&m_thread);
  connect(&m_thread, &QThread::finished, worker, &QObject::deleteLater);
  connect(this, &VSoundPlayThread::play, worker,
          [worker](const QString& source) { worker->play(source); });
  m_thread.start(QThread::InheritPriority);
}

VSoundPlayThread::~VSoundPlayThread() {
  m_thread.quit();
  m_thread.wait();
}
