/*
 * Reads a PCM WAV file into a QAudioFormat and the bytes of its sample frames. read caps the
 * file's size and hands its bytes to parse. parse walks the chunks after the 12-byte RIFF header,
 * and the "fmt " chunk must come before "data". The first data chunk ends the walk. Each failure
 * returns false, with a short reason in error when error is non-null.
 */
#include "shell/VWaveFile.h"

#include <QFile>
#include <QtEndian>

namespace {
constexpr int kChunkHeader = 8;
constexpr int kRiffHeader = 12;
constexpr int kPcmFormatSize = 16;
constexpr quint16 kPcm = 1;
constexpr quint16 kMostChannels = 8;
constexpr quint32 kHighestRate = 384000;

quint16 Word(const char* at) { return qFromLittleEndian<quint16>(at); }
quint32 Long(const char* at) { return qFromLittleEndian<quint32>(at); }

bool Fail(QString* error, const char* what) {
  if (error) *error = QString::fromLatin1(what);
  return false;
}
}  // namespace

bool VWaveFile::read(const QString& path, VWaveFile* wave, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Fail(error, "cannot be opened");
  // Only files of at most kLargestFile bytes get this far, so the read below takes the whole file.
  if (file.size() > kLargestFile) return Fail(error, "too large");
  return parse(file.read(kLargestFile), wave, error);
}

bool VWaveFile::parse(const QByteArray& bytes, VWaveFile* wave, QString* error) {
  const char* data = bytes.constData();
  const qint64 size = bytes.size();
  if (size < kRiffHeader || qstrncmp(data, "RIFF", 4) != 0 || qstrncmp(data + 8, "WAVE", 4) != 0)
    return Fail(error, "not a WAV file");
  QAudioFormat format;
  bool hasFormat = false;
  qint64 at = kRiffHeader;
  // A chunk is looked at only while its full 8-byte header (name and length) lies inside the
  // bytes.
  while (at + kChunkHeader <= size) {
    const char* chunk = data + at;
    const qint64 length = Long(chunk + 4);
    const qint64 body = at + kChunkHeader;
    // Comparing with the bytes left, rather than adding length to body, keeps a length near
    // 0xFFFFFFFF from passing the check.
    if (length > size - body) return Fail(error, "cut short");
    if (qstrncmp(chunk, "fmt ", 4) == 0) {
      if (length < kPcmFormatSize) return Fail(error, "format chunk too short");
      const char* fields = data + body;
      const quint16 encoding = Word(fields);
      const quint16 channels = Word(fields + 2);
      const quint32 rate = Long(fields + 4);
      const quint16 frameBytes = Word(fields + 12);
      const quint16 bits = Word(fields + 14);
      if (encoding != kPcm) return Fail(error, "not PCM");
      // The frame size must match the fields: 2 channels of 16 bits need frameBytes 4.
      if (channels == 0 || channels > kMostChannels || rate == 0 || rate > kHighestRate ||
          (bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
          frameBytes != channels * (bits / 8))
        return Fail(error, "unusable format");
      format.setCodec(QStringLiteral("audio/pcm"));
      format.setChannelCount(channels);
      format.setSampleRate(int(rate));
      format.setSampleSize(bits);
      format.setByteOrder(QAudioFormat::LittleEndian);
      // WAV keeps 8-bit samples unsigned, wider ones signed.
      format.setSampleType(bits == 8 ? QAudioFormat::UnSignedInt : QAudioFormat::SignedInt);
      hasFormat = true;
    } else if (qstrncmp(chunk, "data", 4) == 0) {
      if (!hasFormat) return Fail(error, "samples before their format");
      const int frameBytes = format.bytesPerFrame();
      // A trailing partial frame is dropped: a length of 10 with 4-byte frames keeps 8 bytes.
      const qint64 whole = length - length % frameBytes;
      if (whole == 0) return Fail(error, "no samples");
      wave->format = format;
      wave->samples = bytes.mid(int(body), int(whole));
      return true;
    }
    // Chunks are padded to an even length.
    at = body + length + (length & 1);
  }
  // The chunks ran out before any data chunk.
  return Fail(error, hasFormat ? "no samples" : "no format");
}
