/*
 * Turns a report template in memory into indented XML and can store it in a file. WriteTemplate
 * runs one Writer, which emits the settings first, then the data sets, the data pages and the
 * report pages, going down into child components by recursion. Attributes come from the property
 * tables of template_properties.h, and a property is left out when its text equals that of a
 * default object. SaveTemplate builds the complete bytes before it opens the target file.
 */
#include "report/template_writer.h"

#include <QBuffer>
#include <QDir>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include "core/error.h"
#include "core/units.h"
#include "report/template_properties.h"

namespace talaba {
namespace {

using tpl::Property;

class Writer {
 public:
  // The byte array belongs to the caller and must outlive the Writer, because the buffer writes
  // straight into it.
  explicit Writer(QByteArray* out) : buffer_(out) {
    buffer_.open(QIODevice::WriteOnly);
    xml_.setDevice(&buffer_);
    xml_.setAutoFormatting(true);
    xml_.setAutoFormattingIndent(2);
  }

  // Call it once per Writer: a second call would append a second document to the same bytes.
  void Write(const TrpTemplate& t) {
    xml_.writeStartDocument();
    xml_.writeStartElement(QStringLiteral("TrpReport"));
    const TrpReportSettings defaults;
    WriteAttributes(tpl::SettingsProperties(), t.Settings, &defaults);
    if (!t.Settings.ScriptText.isEmpty()) {
      xml_.writeStartElement(QStringLiteral("ScriptText"));
      // One element per line keeps blank lines: an empty string in the middle of the script still
      // gets its own Line element.
      for (const QString& line : t.Settings.ScriptText) xml_.writeTextElement(QStringLiteral("Line"), line);
      xml_.writeEndElement();
    }
    if (!t.Settings.Datasets.empty()) {
      xml_.writeStartElement(QStringLiteral("Datasets"));
      // Unlike properties, both attributes are written here even when they are empty; the same
      // holds for variables and field aliases.
      for (const TrpDatasetItem& item : t.Settings.Datasets) {
        xml_.writeEmptyElement(QStringLiteral("Item"));
        xml_.writeAttribute(QStringLiteral("DataSet"), item.DataSet);
        xml_.writeAttribute(QStringLiteral("DataSetName"), item.DataSetName);
      }
      xml_.writeEndElement();
    }
    if (!t.Settings.Variables.empty()) {
      xml_.writeStartElement(QStringLiteral("Variables"));
      for (const TrpVariable& v : t.Settings.Variables) {
        xml_.writeEmptyElement(QStringLiteral("Variable"));
        xml_.writeAttribute(QStringLiteral("Name"), v.Name);
        xml_.writeAttribute(QStringLiteral("Value"), v.Value);
      }
      xml_.writeEndElement();
    }
    for (const TrpDBDataset& ds : t.DBDatasets) {
      xml_.writeStartElement(QStringLiteral("TrpDBDataset"));
      const TrpDBDataset dsDefaults;
      WriteAttributes(tpl::DBDatasetProperties(), ds, &dsDefaults);
      for (const TrpFieldAlias& a : ds.FieldAliases) {
        xml_.writeEmptyElement(QStringLiteral("FieldAlias"));
        xml_.writeAttribute(QStringLiteral("Alias"), a.Alias);
        xml_.writeAttribute(QStringLiteral("Field"), a.Field);
      }
      xml_.writeEndElement();
    }
    for (const TrpInlineDataset& ds : t.InlineDatasets) WriteInline(ds);
    // Pages are written without a parent, so their fonts are compared with a plain TFont.
    for (const auto& page : t.DataPages) WriteComponent(*page, nullptr);
    for (const auto& page : t.Pages) WriteComponent(*page, nullptr);
    xml_.writeEndElement();
    xml_.writeEndDocument();
  }

 private:
  // Writes the properties whose text differs from the defaults' (all of them without defaults).
  template <class T>
  void WriteAttributes(std::span<const Property<T>> props, const T& value, const T* defaults,
                       const char* skip = nullptr) {
    // The comparison is made on the text of the values, so two values that print alike count as
    // equal and the attribute is dropped.
    for (const Property<T>& p : props) {
      if (skip && qstrcmp(p.name, skip) == 0) continue;
      const QString text = p.get(value);
      if (defaults && p.get(*defaults) == text) continue;
      xml_.writeAttribute(QString::fromLatin1(p.name), text);
    }
  }

  // A font element with what differs from the font it starts from; none when nothing does.
  void WriteFont(const QString& element, const TFont& font, const TFont& base) {
    if (font == base) return;
    xml_.writeEmptyElement(element);
    // The size follows the height; it is written only when it does not.
    const bool sizeFollows = font.Size == MulDiv(font.PixelSize(), 72, 96);
    WriteAttributes(tpl::FontProperties(), font, &base, sizeFollows ? "Size" : nullptr);
  }

  void WriteFrame(const TrpFrame& frame) {
    const TrpFrame defaults;
    if (frame == defaults) return;
    xml_.writeStartElement(QStringLiteral("Frame"));
    WriteAttributes(tpl::FrameProperties(), frame, &defaults);
    // Lines are written where they differ from what the frame's own settings give them.
    const TrpFrameLine common{frame.Color, frame.Style, frame.Width};
    const std::pair<const char*, const TrpFrameLine*> lines[] = {{"LeftLine", &frame.LeftLine},
                                                                 {"TopLine", &frame.TopLine},
                                                                 {"RightLine", &frame.RightLine},
                                                                 {"BottomLine", &frame.BottomLine}};
    for (const auto& [name, line] : lines) {
      if (*line == common) continue;
      xml_.writeEmptyElement(QString::fromLatin1(name));
      WriteAttributes(tpl::FrameLineProperties(), *line, &common);
    }
    xml_.writeEndElement();
  }

  // An empty picture leaves no element at all. The attributes have to be written before the text,
  // since the stream writer accepts them only directly after the start of an element.
  void WritePicture(const QString& element, const TPicture& picture) {
    if (picture.Empty()) return;
    xml_.writeStartElement(element);
    QByteArray data;
    // A recorded picture is stored as its raw QPicture data with its size beside it; a PNG carries
    // its size inside, so it needs no Width and Height.
    if (picture.IsMetafile()) {
      xml_.writeAttribute(QStringLiteral("Format"), QStringLiteral("QPicture"));
      xml_.writeAttribute(QStringLiteral("Width"), QString::number(picture.Width()));
      xml_.writeAttribute(QStringLiteral("Height"), QString::number(picture.Height()));
      data = QByteArray(picture.Metafile().data(), picture.Metafile().size());
    } else {
      xml_.writeAttribute(QStringLiteral("Format"), QStringLiteral("PNG"));
      QBuffer png(&data);
      png.open(QIODevice::WriteOnly);
      // The exception leaves a half-written document behind, but only in the local array of
      // WriteTemplate, so no caller receives it.
      if (!picture.Bitmap().save(&png, "PNG")) throw Error(QStringLiteral("A picture could not be written as PNG"));
    }
    // Base64 in lines of 76 characters keeps the file readable.
    const QByteArray b64 = data.toBase64();
    QString text = QStringLiteral("\n");
    // Example: 75 bytes become 100 base64 characters, written as one line of 76 and one of 24;
    // mid() simply returns what is left for the last line.
    for (qsizetype i = 0; i < b64.size(); i += 76) text += QString::fromLatin1(b64.mid(i, 76)) + QLatin1Char('\n');
    xml_.writeCharacters(text);
    xml_.writeEndElement();
  }

  // Writes one component and, by recursion, what it contains. The component's attributes must come
  // first, because no attribute can be added once a child element such as Font or Frame has begun.
  void WriteComponent(const TrpComponent& c, const TrpComponent* parent) {
    xml_.writeStartElement(QString::fromLatin1(c.ClassName()));
    const std::unique_ptr<TrpComponent> defaults = tpl::DefaultOf(c);
    WriteAttributes(tpl::ComponentProperties(c), c, defaults.get());
    // A child with the same font as its parent gets no Font element, so what is written for a
    // child depends on the parent's font as well as on its own.
    WriteFont(QStringLiteral("Font"), c.Font, parent ? parent->Font : TFont());
    if (auto* view = As<TrpView>(&c)) WriteFrame(view->Frame);
    if (auto* page = As<TrpReportPage>(&c)) {
      WriteFrame(page->Frame);
      WritePicture(QStringLiteral("BackPicture"), page->BackPicture);
    }
    if (auto* memo = As<TrpCustomMemoView>(&c)) {
      const TrpFormat formatDefaults;
      if (!(memo->DisplayFormat == formatDefaults)) {
        xml_.writeEmptyElement(QStringLiteral("DisplayFormat"));
        WriteAttributes(tpl::FormatProperties(), memo->DisplayFormat, &formatDefaults);
      }
      const TrpHighlight hlDefaults;
      const TrpHighlight& hl = memo->Highlight;
      const bool hlFontDiffers = !(hl.Font == memo->Font);
      // The fields are tested one by one because the highlight's font is measured against the
      // memo's font, not against that of a new TrpHighlight. A highlight that differs from the
      // defaults only by having the memo's font is therefore not written.
      if (hl.Active != hlDefaults.Active || hl.Color != hlDefaults.Color || hl.Condition != hlDefaults.Condition ||
          hlFontDiffers) {
        xml_.writeStartElement(QStringLiteral("Highlight"));
        WriteAttributes(tpl::HighlightProperties(), hl, &hlDefaults);
        WriteFont(QStringLiteral("Font"), hl.Font, memo->Font);
        xml_.writeEndElement();
      }
    }
    if (auto* pic = As<TrpPictureView>(&c)) WritePicture(QStringLiteral("Picture"), pic->Picture);
    // Children keep the order of Objects(), and each one gets this component as the base for its
    // font.
    for (const auto& child : c.Objects()) WriteComponent(*child, &c);
    xml_.writeEndElement();
  }

  // Columns come first, then the rows. FieldTypes is indexed by position, so it needs an entry for
  // each field name and for each cell of a row.
  void WriteInline(const TrpInlineDataset& ds) {
    xml_.writeStartElement(QStringLiteral("TrpInlineDataset"));
    xml_.writeAttribute(QStringLiteral("Name"), ds.Name);
    xml_.writeAttribute(QStringLiteral("UserName"), ds.UserName);
    for (qsizetype i = 0; i < ds.FieldNames.size(); ++i) {
      xml_.writeEmptyElement(QStringLiteral("Field"));
      xml_.writeAttribute(QStringLiteral("Name"), ds.FieldNames[i]);
      xml_.writeAttribute(QStringLiteral("Type"), tpl::WriteFieldType(ds.FieldTypes[i]));
    }
    for (const auto& row : ds.Rows) {
      xml_.writeStartElement(QStringLiteral("Row"));
      for (std::size_t i = 0; i < row.size(); ++i) {
        const QVariant& v = row[i];
        QString text;
        // A null cell still gets an empty Value element; without it the cells after it would move
        // one column to the left.
        if (!v.isNull()) {
          // The column's type, not the type held in the variant, decides how a cell is written.
          // Dates and times use ISO 8601 text, which does not depend on the user's locale.
          switch (ds.FieldTypes[i]) {
            case TrpFieldType::ftFloat: text = tpl::WriteDouble(v.toDouble()); break;
            case TrpFieldType::ftBoolean: text = tpl::WriteBool(v.toBool()); break;
            case TrpFieldType::ftDate: text = v.toDate().toString(Qt::ISODate); break;
            case TrpFieldType::ftDateTime: text = v.toDateTime().toString(Qt::ISODate); break;
            default: text = v.toString(); break;
          }
        }
        xml_.writeTextElement(QStringLiteral("Value"), text);
      }
      xml_.writeEndElement();
    }
    xml_.writeEndElement();
  }

  // Keep this order: xml_ writes through buffer_, and as members are destroyed in reverse, the
  // stream writer goes before its device.
  QBuffer buffer_;
  QXmlStreamWriter xml_;
};

}  // namespace

QByteArray WriteTemplate(const TrpTemplate& tpl) {
  QByteArray out;
  {
    // The inner scope ends the Writer before out is returned, so no buffer refers to the array any
    // more.
    Writer w(&out);
    w.Write(tpl);
  }
  return out;
}

// QSaveFile writes to a temporary file and replaces the target only in commit(). If opening,
// writing or committing fails, an existing template keeps its old content and the Error names the
// file and the reason. A short write counts as a failure too.
void SaveTemplate(const TrpTemplate& tpl, const QString& fileName) {
  const QByteArray data = WriteTemplate(tpl);
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
    throw Error(QStringLiteral("Cannot write the report template %1: %2")
                    .arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

}  // namespace talaba
