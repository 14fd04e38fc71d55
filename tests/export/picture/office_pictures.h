#pragma once
// Reads pictures back through LibreOffice: the pictures go into an RTF document as picture
// groups, LibreOffice converts it to PDF, and pdfimages takes the decoded bitmaps out of the PDF
// in document order. A picture that LibreOffice cannot read is missing from the result.

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace talaba::office_test {

struct OfficePicture {
  QByteArray words;  // the picture's RTF words, such as "\emfblip" or "\wmetafile8"
  QByteArray bytes;
  int width = 0, height = 0;  // pixels
};

inline std::vector<QImage> ReadBackThroughOffice(const std::vector<OfficePicture>& pictures, QString* log) {
  QTemporaryDir dir;
  QByteArray rtf = "{\\rtf1\\ansi\r\n";
  for (const OfficePicture& p : pictures) {
    rtf += "{\\pict" + p.words + "\\picw" + QByteArray::number(p.width * 26) + "\\pich" +
           QByteArray::number(p.height * 26) + "\\picwgoal" + QByteArray::number(p.width * 15) +
           "\\pichgoal" + QByteArray::number(p.height * 15) + "\r\n" + p.bytes.toHex() + "}\\par\r\n";
  }
  rtf += "}\r\n";
  const QString rtfPath = dir.filePath("pictures.rtf");
  QFile file(rtfPath);
  file.open(QIODevice::WriteOnly);
  file.write(rtf);
  file.close();

  QProcess office;
  office.setProcessChannelMode(QProcess::MergedChannels);
  office.start("soffice", {"-env:UserInstallation=file://" + dir.filePath("profile"), "--headless",
                           "--convert-to", "pdf", "--outdir", dir.path(), rtfPath});
  office.waitForFinished(180000);
  *log = QString::fromLocal8Bit(office.readAll());

  QProcess images;
  images.setProcessChannelMode(QProcess::MergedChannels);
  images.start("pdfimages", {"-png", dir.filePath("pictures.pdf"), dir.filePath("image")});
  images.waitForFinished(60000);
  *log += QString::fromLocal8Bit(images.readAll());

  std::vector<QImage> result;
  const QStringList names = QDir(dir.path()).entryList({"image-*.png"}, QDir::Files, QDir::Name);
  for (const QString& name : names)
    result.push_back(QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32));
  return result;
}

}  // namespace talaba::office_test
