// VGlobal's file and text helpers: classification, icons, image sizes, revealing a
// file, the message input's rich text back to plain text, and another user's text
// as shown.
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeType>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <QXmlStreamReader>

#include "shell/VGlobal.h"
#include "shell/VGlobalPrivate.h"
#include "shell/VLogged.h"
#include "shell/VStartFolder.h"
#include "shell/VTextIsolation.h"

namespace {
// supportImageFormat returns this text as it stands, and isImage checks that a file's normalized
// suffix is contained in it; "jpg" is turned into "jpeg" before the test, so the "*.jpeg" entry is
// the one that matches.
const QString kImageSuffixes = QStringLiteral("*.png *.jpeg *.jpg *.bmp *.gif");
// isZip checks whether this text contains the lowercase part after the name's last dot; e.g.
// "Backup.ZIP" gives "zip", which "*.zip" contains.
const QString kArchiveSuffixes = QStringLiteral("*.7z *.zip *.rar *.cab *.iso *.gz *.bz2 *.tar");
const QString kWordSuffixes = QStringLiteral("*.doc *.docx *.docm *.dotx *.dotm");
const QString kExcelSuffixes = QStringLiteral("*.xls *.xlsx *.xlsm *.xltx *.xltm *.xlsb *.xlam");
const QString kPptSuffixes = QStringLiteral("*.ppt *.pptx *.pptm *.ppsx *.potx *.potm *.ppam");
// Containment tests on these texts also accept "amr", "au" and "mp4", written
// "*amr", ".au" and "*mp4".
const QString kAudioSuffixes = QStringLiteral(
    "*.mp3 *.wma *.wav *.raw *.ogg *.oga *.mogg *.aa *.aac *.aax *.act *.aiff *amr *.ape .au "
    "*.m4a *.m4b *.m4p");
const QString kVideoSuffixes = QStringLiteral(
    "*.wmv *.asf *.asx *.avi *.mpg *.rm *.rmvb *.mov *.m4v *.mkv *.dat *.vob *.flv *.3gp *mp4");
// A resource URL prefix; fileIconQrc adds an icon's file name to it.
const QString kIconFolder = QStringLiteral("qrc:/images/session_page/files/");

// Only the file name decides, not the content; e.g. "Report.PDF" gives "pdf", and a name with no
// dot such as "notes" gives "notes".
QString Lower(const VGlobal* global, const QString& fileName) {
  return global->suffixOnlyByFileName(fileName).toLower();
}

// Drops every trailing "\n" and "\r", not only one; e.g. "hi\r\n\n" becomes "hi".
QString StripTrailingLineEnds(QString text) {
  while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
  return text;
}

// Removes the first line break when it does not open the text.
void RemoveLineBreakAt(QString& text, int index, const char* label) {
  // An index of -1 (no break found) or 0 leaves the text unchanged; the index is logged either
  // way.
  qDebug() << label << index;
  if (index > 0) text.remove(index, 1);
}
}  // namespace

// Resource URLs become Qt's resource paths: "qrc:/images/a.png" loses its first three characters
// and becomes ":/images/a.png". Any other text that is not a file URL comes back unchanged.
QString VGlobal::urlToPath(const QString& url) const {
  QString path = url;
  if (path.startsWith(QStringLiteral("qrc:/"))) path.remove(0, 3);
  // A local-file URL becomes its absolute path (cutting "file:///" would leave a
  // relative one here).
  if (path.startsWith(QStringLiteral("file:///"))) path = QUrl(path).toLocalFile();
  return path;
}

// Unlike suffixOnlyByFileName, this needs the file to exist: a missing file gives an empty suffix,
// which makes isImage false.
QString VGlobal::suffix(const QString& fileName) const {
  const QFileInfo info(urlToPath(fileName));
  return info.exists() ? info.suffix() : QString();
}

// Works on the raw text, URL or path, with no check on disk; "a.tar.gz" gives "gz", and a name
// ending in "." gives an empty string.
QString VGlobal::suffixOnlyByFileName(const QString& fileName) const {
  return fileName.split(QLatin1Char('.')).last();
}

// The content decides first; the name is used only when the content match gives no preferred
// suffix. The name is passed on without urlToPath, so callers pass a path.
QString VGlobal::format(const QString& fileName) const {
  const QString byContent =
      d->mimeDatabase.mimeTypeForFile(fileName, QMimeDatabase::MatchContent).preferredSuffix();
  if (!byContent.isEmpty()) return byContent;
  return d->mimeDatabase.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).preferredSuffix();
}

// Uses the same fallback as format: the content match wins only when it has a preferred suffix,
// and otherwise the name's type is returned.
QString VGlobal::mimeType(const QString& fileName) const {
  const QMimeType byContent =
      d->mimeDatabase.mimeTypeForFile(fileName, QMimeDatabase::MatchContent);
  if (!byContent.preferredSuffix().isEmpty()) return byContent.name();
  return d->mimeDatabase.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name();
}

bool VGlobal::fileExists(const QString& fileName) const {
  return QFileInfo::exists(urlToPath(fileName));
}

// The path is logged only by its length.
bool VGlobal::isDir(const QString& fileName) const {
  const bool dir = QFileInfo(urlToPath(fileName)).isDir();
  qDebug() << Q_FUNC_INFO << VLogged("path", fileName) << dir;
  return dir;
}

// The reader is shared state in the private part, so both its format and its file are set again on
// every call. The format comes from the content, so a misnamed image is still read as what it is.
QSize VGlobal::imageSize(const QString& fileName) const {
  const QString path = urlToPath(fileName);
  d->imageReader.setFormat(format(path).toLatin1());
  d->imageReader.setFileName(path);
  return d->imageReader.size();
}

// Example: a real JPEG named "photo.JPG" gives "jpeg" on both sides and passes; a PNG renamed to
// "x.jpg" gives "jpeg" against "png" and fails.
bool VGlobal::isImage(const QString& fileName) const {
  // The MIME database names JPEG "jpg" or "jpeg" depending on its version: both
  // sides are compared as "jpeg".
  const auto normalized = [](QString suffix) {
    suffix = suffix.toLower();
    return suffix == QLatin1String("jpg") ? QStringLiteral("jpeg") : suffix;
  };
  const QString ownSuffix = normalized(suffix(fileName));
  const QString realFormat = normalized(format(urlToPath(fileName)));
  qDebug() << Q_FUNC_INFO << ownSuffix << realFormat;
  // The file must exist; a name that claims an image type is not enough.
  return !ownSuffix.isEmpty() && ownSuffix == realFormat && kImageSuffixes.contains(ownSuffix);
}

// A ".txt" name is accepted without reading the file. Otherwise the content type must be exactly
// "text/plain", so other text types such as "text/html" do not count.
bool VGlobal::isTextFile(const QString& fileName) const {
  if (Lower(this, fileName) == QLatin1String("txt")) return true;
  const QString type = mimeType(urlToPath(fileName));
  qDebug() << Q_FUNC_INFO << type;
  return type == QLatin1String("text/plain");
}

// These tests go by the name alone and never look at the file, so a file that does not exist still
// matches.
bool VGlobal::isZip(const QString& fileName) const {
  return kArchiveSuffixes.contains(Lower(this, fileName));
}
bool VGlobal::isAudio(const QString& fileName) const {
  return kAudioSuffixes.contains(Lower(this, fileName));
}
bool VGlobal::isVideo(const QString& fileName) const {
  return kVideoSuffixes.contains(Lower(this, fileName));
}
bool VGlobal::isWordFile(const QString& fileName) const {
  return kWordSuffixes.contains(Lower(this, fileName));
}
bool VGlobal::isExcelFile(const QString& fileName) const {
  return kExcelSuffixes.contains(Lower(this, fileName));
}
bool VGlobal::isPPTFile(const QString& fileName) const {
  return kPptSuffixes.contains(Lower(this, fileName));
}
bool VGlobal::isPDF(const QString& fileName) const {
  return Lower(this, fileName) == QLatin1String("pdf");
}
bool VGlobal::isPS(const QString& fileName) const {
  // Compares with "psd", the only suffix this test accepts.
  return Lower(this, fileName) == QLatin1String("psd");
}
bool VGlobal::isAI(const QString& fileName) const {
  return Lower(this, fileName) == QLatin1String("ai");
}
bool VGlobal::isPages(const QString& fileName) const {
  return Lower(this, fileName) == QLatin1String("pages");
}
bool VGlobal::isNumbers(const QString& fileName) const {
  return Lower(this, fileName) == QLatin1String("numbers");
}
bool VGlobal::isKeynote(const QString& fileName) const {
  return Lower(this, fileName) == QLatin1String("key");
}

// Each test is a const member function of this class, called on this object through the table.
QString VGlobal::fileIconQrc(const QString& fileName) const {
  using Test = bool (VGlobal::*)(const QString&) const;
  static const struct {
    Test test;
    const char* icon;
  } kIcons[] = {
      {&VGlobal::isTextFile, "file_icon_txt.png"},
      {&VGlobal::isZip, "file_icon_zip.png"},
      {&VGlobal::isAudio, "file_icon_audio.png"},
      {&VGlobal::isVideo, "file_icon_video.png"},
      {&VGlobal::isWordFile, "file_icon_word.png"},
      {&VGlobal::isExcelFile, "file_icon_excel.png"},
      {&VGlobal::isPPTFile, "file_icon_ppt.png"},
      {&VGlobal::isPDF, "file_icon_pdf.png"},
      {&VGlobal::isPages, "file_icon_pages.png"},
      {&VGlobal::isNumbers, "file_icon_numbers.png"},
      {&VGlobal::isKeynote, "file_icon_keynote.png"},
      {&VGlobal::isPS, "file_icon_ps.png"},
      {&VGlobal::isAI, "file_icon_ai.png"},
  };
  // Rows are tried in order and the first test that holds picks the icon, so a file that
  // isTextFile accepts gets the text icon whatever later row would also match.
  for (const auto& row : kIcons)
    if ((this->*row.test)(fileName)) return kIconFolder + QLatin1String(row.icon);
  // A name that no test accepts falls back to the generic icon.
  return kIconFolder + QStringLiteral("file_icon_others.png");
}

QString VGlobal::supportImageFormat() const { return kImageSuffixes; }

void VGlobal::showFileInFolder(const QString& path) const {
  // No common command reveals a selected file on Linux desktops: the default
  // handler opens the folder that holds it.
  const QFileInfo info(urlToPath(path));
  // A folder opens itself and a file opens its parent; a path that does not exist still gives the
  // folder its name points into.
  const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
  qDebug() << Q_FUNC_INFO << VLogged("folder", folder);
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
    qWarning() << Q_FUNC_INFO << "cannot open the folder";
}

QString VGlobal::htmlTextToPlainText(const QString& htmlText) const {
  QString text = htmlText;
  // The match is greedy and runs across lines, so everything from the first "<head>" to the last
  // "</head>" is removed.
  text.remove(QRegularExpression(QStringLiteral("<head>(.*)</head>"),
                                 QRegularExpression::DotMatchesEverythingOption));
  // A line break left between tags would be read as character data and appear in the output, so
  // the first two breaks and the last one are removed first.
  RemoveLineBreakAt(text, text.indexOf(QLatin1Char('\n')), "first \\n index: ");
  RemoveLineBreakAt(text, text.indexOf(QLatin1Char('\n')), "second \\n index: ");
  RemoveLineBreakAt(text, text.lastIndexOf(QLatin1Char('\n')), "last \\n index: ");
  // Only the exact spelling "<br />" becomes a newline; the reader below then keeps it as text.
  text.replace(QStringLiteral("<br />"), QStringLiteral("\n"));

  QString output;
  QXmlStreamReader reader(text);
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isCharacters()) output += reader.text();
  }
  // A premature end means the text stopped while elements were still open; the text gathered so
  // far is kept. Any other error starts over from the original, unstripped htmlText.
  if (reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
    // Cutting the message at the first odd token would send half of it: the rich
    // text's own plain form keeps all of it.
    qWarning() << Q_FUNC_INFO << "malformed input:" << reader.errorString();
    QTextDocument document;
    document.setHtml(htmlText);
    output = document.toPlainText();
  }
  // Both paths lose their trailing line ends here.
  return StripTrailingLineEnds(output);
}

QString VGlobal::richTextToPlainText(const QString& html) const {
  // The rich-text reader knows which elements end a block, which an XML reading
  // of the markup cannot tell from the inline ones.
  QTextDocument document;
  document.setHtml(html);
  QString text = document.toPlainText();
  // Embedded objects, such as images, show up as object replacement characters in the plain text;
  // removing them leaves only the text.
  text.remove(QChar::ObjectReplacementCharacter);
  return text;
}

QUrl VGlobal::documentsFolder() const {
  return QUrl::fromLocalFile(VStartFolder::path(VStartFolder::Documents, /*make=*/false));
}

QUrl VGlobal::picturesFolder() const {
  return QUrl::fromLocalFile(VStartFolder::path(VStartFolder::Pictures, /*make=*/false));
}

QString VGlobal::isolate(const QString& text) const { return VTextIsolation::isolate(text); }

QString VGlobal::isolateRightToLeft(const QString& text) const {
  return VTextIsolation::isolateRightToLeft(text);
}
