// The prompt sounds' WAV files: the program's own sounds read with their format,
// and files that are no PCM WAV file, or are cut short, refused with a reason.
#include <QtEndian>
#include <QtTest>

#include "shell/VWaveFile.h"
#include "support/ClientTestMain.h"

namespace {
// Every 32-bit field of a RIFF file is stored little-endian, so the length and rate fields are
// built here rather than written as text.
QByteArray Long(quint32 value) {
  QByteArray bytes(4, '\0');
  qToLittleEndian(value, bytes.data());
  return bytes;
}

QByteArray Word(quint16 value) {
  QByteArray bytes(2, '\0');
  qToLittleEndian(value, bytes.data());
  return bytes;
}

// Id, body length, body; an odd body gets one zero pad byte that its length does not count, e.g.
// "abc" gives 4 + 4 + 3 + 1 = 12 bytes.
QByteArray Chunk(const char* id, const QByteArray& body) {
  QByteArray chunk = QByteArray(id) + Long(quint32(body.size())) + body;
  if (body.size() % 2) chunk += '\0';
  return chunk;
}

// The 16-byte format body: encoding, channels, rate, byte rate (rate × frameBytes), frame bytes
// and bits. frameBytes is passed on its own, so a row can give one that disagrees with channels
// and bits.
QByteArray Format(quint16 encoding, quint16 channels, quint32 rate, quint16 bits,
                  quint16 frameBytes) {
  return Chunk("fmt ", Word(encoding) + Word(channels) + Long(rate) + Long(rate * frameBytes) +
                           Word(frameBytes) + Word(bits));
}

// The RIFF length counts "WAVE" and the chunks, that is every byte after the length field itself.
QByteArray Riff(const QByteArray& chunks) {
  return "RIFF" + Long(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// Frames of 2 channels × 2 bytes = 4 bytes, so the byte rate is 48000 × 4 = 192000.
const QByteArray kStereo16 = Format(1, 2, 48000, 16, 4);
}  // namespace

class TestVWaveFile : public QObject {
  Q_OBJECT

 private slots:
  void programSoundsAreRead_data() {
    QTest::addColumn<QString>("source");
    for (const char* name : {"message", "loginSuccess", "networkconnected"})
      QTest::newRow(name) << QStringLiteral(":/sound/%1.wav").arg(QLatin1String(name));
  }

  void programSoundsAreRead() {
    QFETCH(QString, source);
    VWaveFile wave;
    QString error;
    QVERIFY2(VWaveFile::read(source, &wave, &error), qPrintable(error));
    QCOMPARE(wave.format.codec(), QStringLiteral("audio/pcm"));
    QCOMPARE(wave.format.sampleRate(), 48000);
    QCOMPARE(wave.format.channelCount(), 2);
    QCOMPARE(wave.format.sampleSize(), 16);
    QCOMPARE(wave.format.sampleType(), QAudioFormat::SignedInt);
    QCOMPARE(wave.format.byteOrder(), QAudioFormat::LittleEndian);
    // The samples must be the whole file after 44 bytes (12 of RIFF header, 24 of format chunk, 8
    // of data header), so these sounds hold no other chunk.
    QCOMPARE(wave.samples.size(), int(QFile(source).size()) - 44);
  }

  // What the file holds: its samples (whole frames), or the reason it is refused.
  void filesAreReadOrRefused_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("samples");
    QTest::addColumn<QString>("error");
    // Six bytes are one and a half 4-byte stereo frames; eight are two whole ones.
    const QByteArray six("abcdef", 6);
    const QByteArray eight("abcdefgh", 8);
    QTest::newRow("plain") << Riff(kStereo16 + Chunk("data", eight)) << eight << "";
    // The parser has to step over the pad byte after "abc" to find the format chunk.
    QTest::newRow("a chunk of odd length before the format, padded")
        << Riff(Chunk("LIST", "abc") + kStereo16 + Chunk("data", eight)) << eight << "";
    // 6 bytes / 4 per frame = 1 whole frame, so only "abcd" is kept.
    QTest::newRow("a part frame at the end is left out")
        << Riff(kStereo16 + Chunk("data", six)) << QByteArray("abcd") << "";
    // A frame of 8-bit mono is one byte, so all six bytes are kept.
    QTest::newRow("8-bit mono") << Riff(Format(1, 1, 8000, 8, 1) + Chunk("data", six)) << six << "";
    QTest::newRow("empty") << QByteArray() << QByteArray() << "not a WAV file";
    QTest::newRow("no RIFF") << QByteArray("RIFX").append(Long(4)).append("WAVE") << QByteArray()
                             << "not a WAV file";
    QTest::newRow("no WAVE") << QByteArray("RIFF").append(Long(4)).append("AVI ") << QByteArray()
                             << "not a WAV file";
    // The sizes agree (2 × 4 bytes = 8), so only the encoding is at fault.
    QTest::newRow("float samples")
        << Riff(Format(3, 2, 48000, 32, 8) + Chunk("data", eight)) << QByteArray() << "not PCM";
    QTest::newRow("no channels") << Riff(Format(1, 0, 48000, 16, 0) + Chunk("data", eight))
                                 << QByteArray() << "unusable format";
    // Three bytes do match 2 × 12 bits, so the sample size itself is refused.
    QTest::newRow("12-bit samples") << Riff(Format(1, 2, 48000, 12, 3) + Chunk("data", eight))
                                    << QByteArray() << "unusable format";
    QTest::newRow("frame size not of its samples")
        << Riff(Format(1, 2, 48000, 16, 2) + Chunk("data", eight)) << QByteArray()
        << "unusable format";
    QTest::newRow("no rate") << Riff(Format(1, 2, 0, 16, 4) + Chunk("data", eight)) << QByteArray()
                             << "unusable format";
    QTest::newRow("format chunk too short")
        << Riff(Chunk("fmt ", Word(1) + Word(2)) + Chunk("data", eight)) << QByteArray()
        << "format chunk too short";
    QTest::newRow("samples before their format")
        << Riff(Chunk("data", eight) + kStereo16) << QByteArray() << "samples before their format";
    QTest::newRow("samples cut short")
        << Riff(kStereo16 + "data" + Long(1000) + eight) << QByteArray() << "cut short";
    // The length of nearly 2^32 must not wrap round when added to the offset.
    QTest::newRow("a chunk longer than the file")
        << Riff(kStereo16 + "LIST" + Long(0xFFFFFFF0u) + eight) << QByteArray() << "cut short";
    QTest::newRow("no samples") << Riff(kStereo16) << QByteArray() << "no samples";
    // Half a frame counts as no samples, as no data chunk does.
    QTest::newRow("less than a frame")
        << Riff(kStereo16 + Chunk("data", "ab")) << QByteArray() << "no samples";
    QTest::newRow("no format") << Riff(Chunk("LIST", eight)) << QByteArray() << "no format";
  }

  void filesAreReadOrRefused() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, samples);
    QFETCH(QString, error);
    VWaveFile wave;
    QString reason;
    // On success the reason stays empty; on refusal no samples are left in the wave.
    QCOMPARE(VWaveFile::parse(file, &wave, &reason), error.isEmpty());
    QCOMPARE(reason, error);
    QCOMPARE(wave.samples, samples);
  }

  void unreadableFileIsRefused() {
    VWaveFile wave;
    QString reason;
    QVERIFY(!VWaveFile::read(QStringLiteral(":/sound/none.wav"), &wave, &reason));
    QCOMPARE(reason, QStringLiteral("cannot be opened"));
  }
};

TESMO_CLIENT_TEST_MAIN(TestVWaveFile)
#include "tst_vwavefile.moc"
