#ifndef TESMO_CLIENT_SHELL_VWAVEFILE_H
#define TESMO_CLIENT_SHELL_VWAVEFILE_H

#include <QAudioFormat>
#include <QByteArray>
#include <QString>

// The samples of a PCM WAV file and their format, as an audio output takes them.
struct VWaveFile {
  QAudioFormat format;
  // Whole frames only.
  QByteArray samples;

  // Larger files are no prompt sound.
  static constexpr qint64 kLargestFile = 32 * 1024 * 1024;

  // The file's sound; false, with `error` naming what is wrong, for a file that
  // cannot be read, is no PCM WAV file, or is cut short.
  static bool read(const QString& path, VWaveFile* wave, QString* error);
  static bool parse(const QByteArray& bytes, VWaveFile* wave, QString* error);
};

#endif
