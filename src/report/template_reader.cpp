/*
 * Turns the XML text of a report template into a TrpTemplate, or throws an Error that names the
 * file, the line and the fault. A single forward pass over a QXmlStreamReader does the work:
 * ReadReport handles the root's children, and ReadComponentBody and ReadChild call each other to
 * build the tree of pages, bands and views. Property tables from template_properties.h decide
 * which attributes exist and how their text is parsed. Names and line numbers gathered on the way
 * are used by Validate, which checks references only after the last element has been read.
 */
#include "report/template_reader.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include "core/error.h"
#include "report/template_properties.h"

// Resources are registered outside any namespace.
static void InitTemplateResources() { Q_INIT_RESOURCE(templates); }

namespace talaba {
namespace {

using tpl::BadValue;
using tpl::Property;

// Holds the state of one parse. The stream moves forward only and the name sets keep filling, so
// an instance serves a single Read call.
class Reader {
 public:
  Reader(const QByteArray& xml, const QString& fileName) : xml_(xml), fileName_(fileName) {}

  std::unique_ptr<TrpTemplate> Read() {
    auto t = std::make_unique<TrpTemplate>();
    t->FileName = fileName_;
    // A borrowed pointer through which the helpers fill the template. The local unique_ptr keeps
    // ownership, so a fault thrown midway frees everything built so far.
    t_ = t.get();
    xml_.setNamespaceProcessing(false);
    while (!xml_.atEnd() && !xml_.isStartElement()) xml_.readNext();
    // A syntax error also makes atEnd() true and so ends the loop above. Checking for it first
    // reports the parser's own fault instead of claiming that the file holds no template.
    CheckXml();
    if (!xml_.isStartElement()) Fail(QStringLiteral("the file holds no report template"));
    if (xml_.name() != QLatin1String("TrpReport"))
      Fail(QStringLiteral("the root element is <%1>, not <TrpReport>").arg(xml_.name()));
    ReadReport();
    // ReadReport stops on the root's end tag. Reading on to the end of the input lets the CheckXml
    // after the loop see malformed text that follows the report.
    while (!xml_.atEnd()) {
      xml_.readNext();
      if (xml_.isStartElement()) Fail(QStringLiteral("content after the end of the report"));
    }
    CheckXml();
    // References may point forward, for example from Datasets to a data set declared further down,
    // so they can be checked only now.
    Validate();
    return t;
  }

 private:
  // A negative line means the reader's present position. Callers that have already read past the
  // faulty element pass the line they saved. Being noreturn, it can also end functions that return
  // a value.
  [[noreturn]] void Fail(const QString& fault, qint64 line = -1) const {
    if (line < 0) line = xml_.lineNumber();
    throw Error(QStringLiteral("%1, line %2: %3").arg(QDir::toNativeSeparators(fileName_)).arg(line).arg(fault));
  }

  void CheckXml() const {
    if (xml_.hasError()) Fail(QStringLiteral("bad XML: %1").arg(xml_.errorString()));
  }

  // Advances to the next child element of the current one; false at its end.
  bool NextChild() {
    // Works only if the previous child was consumed up to its own end tag, because the next end
    // tag met is taken as that of the parent. Each loop body must therefore finish its child
    // through ElementText, NoChildren or a NextChild loop of its own. Comments and white space
    // between elements are skipped.
    while (!xml_.atEnd()) {
      const QXmlStreamReader::TokenType tok = xml_.readNext();
      if (tok == QXmlStreamReader::StartElement) return true;
      if (tok == QXmlStreamReader::EndElement) return false;
      if (tok == QXmlStreamReader::Characters && !xml_.isWhitespace())
        Fail(QStringLiteral("unexpected text \"%1\"").arg(xml_.text().toString().trimmed().left(40)));
    }
    // The loop also ends on a parser error, which is reported here with the parser's message. The
    // Fail below covers an end of input without one.
    CheckXml();
    Fail(QStringLiteral("the file ends inside an element"));
  }

  // Leaves the reader on the element's end tag, as NextChild needs. A nested element is a parser
  // error here, which CheckXml turns into an Error.
  QString ElementText() {
    const QString text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    CheckXml();
    return text;
  }

  // Besides refusing children, this moves the reader to the end tag, so it is needed even for
  // elements written as empty.
  void NoChildren() {
    if (NextChild()) Fail(QStringLiteral("<%1> is not expected here").arg(xml_.name()));
  }

  // Applies the attributes of the current element through a property table, in the table's
  // order (so a frame's colour reaches its lines before a line's own colour); other attributes
  // are faults.
  template <class T>
  void ApplyAttributes(std::span<const Property<T>> props, T& target, const QString& what,
                       const QStringList& extra = {}) {
    // Two passes: the first refuses names found neither in the table nor in extra, the second sets
    // values. Names in extra are only permitted, not stored; the caller fetches them with Attr.
    // With an empty table and no extra, the call just asserts that the element has no attributes.
    const QXmlStreamAttributes attrs = xml_.attributes();
    for (const QXmlStreamAttribute& a : attrs) {
      const QString name = a.name().toString();
      bool known = extra.contains(name);
      for (const Property<T>& p : props) known = known || name == QLatin1String(p.name);
      if (!known) Fail(QStringLiteral("unknown property \"%1\" of %2").arg(name, what));
    }
    for (const Property<T>& p : props) {
      const QString name = QString::fromLatin1(p.name);
      // An absent attribute leaves the target as it was, so class defaults and inherited values
      // survive.
      if (!attrs.hasAttribute(name)) continue;
      try {
        p.set(target, attrs.value(name).toString());
      } catch (const BadValue& bad) {
        // BadValue carries only a message; the property, the element and the line are added here.
        Fail(QStringLiteral("%1 of %2: %3").arg(name, what, bad.message));
      }
    }
  }

  // For elements made of attributes alone. The reader ends on the end tag, so the caller can go
  // straight on to NextChild.
  template <class T>
  void ReadStruct(std::span<const Property<T>> props, T& target, const QString& what) {
    ApplyAttributes(props, target, what);
    NoChildren();
  }

  void ReadReport() {
    ApplyAttributes(tpl::SettingsProperties(), t_->Settings, QStringLiteral("TrpReport"));
    while (NextChild()) {
      const QString name = xml_.name().toString();
      if (name == QLatin1String("ScriptText")) {
        ApplyAttributes<int>({}, dummy_, name);
        while (NextChild()) {
          if (xml_.name() != QLatin1String("Line")) Fail(QStringLiteral("<%1> is not expected here").arg(xml_.name()));
          // Each Line element becomes one script line, and an empty one stays as an empty line.
          t_->Settings.ScriptText << ElementText();
        }
      } else if (name == QLatin1String("Datasets")) {
        ApplyAttributes<int>({}, dummy_, name);
        while (NextChild()) {
          if (xml_.name() != QLatin1String("Item")) Fail(QStringLiteral("<%1> is not expected here").arg(xml_.name()));
          ApplyAttributes<int>({}, dummy_, QStringLiteral("a Datasets item"),
                               {QStringLiteral("DataSet"), QStringLiteral("DataSetName")});
          // Both attributes are taken before NoChildren moves the reader off the start tag.
          TrpDatasetItem item{Attr(QStringLiteral("DataSet")), Attr(QStringLiteral("DataSetName"))};
          // Kept in step with Settings.Datasets: entry i is the line of item i, and Validate
          // relies on the matching index. Code that adds an item must add its line as well.
          itemLines_.push_back(xml_.lineNumber());
          t_->Settings.Datasets.push_back(item);
          NoChildren();
        }
      } else if (name == QLatin1String("Variables")) {
        ApplyAttributes<int>({}, dummy_, name);
        while (NextChild()) {
          if (xml_.name() != QLatin1String("Variable"))
            Fail(QStringLiteral("<%1> is not expected here").arg(xml_.name()));
          ApplyAttributes<int>({}, dummy_, QStringLiteral("a variable"), {QStringLiteral("Name"), QStringLiteral("Value")});
          t_->Settings.Variables.push_back({Attr(QStringLiteral("Name")), Attr(QStringLiteral("Value"))});
          NoChildren();
        }
      } else if (name == QLatin1String("TrpDBDataset")) {
        ReadDBDataset();
      } else if (name == QLatin1String("TrpInlineDataset")) {
        ReadInlineDataset();
      } else if (const tpl::ClassInfo* info = tpl::FindClass(name); info && info->role == tpl::Role::Page) {
        std::unique_ptr<TrpComponent> page = info->create();
        // A page has no parent to take a font from, so it starts with the one its class sets.
        ReadComponentBody(*page, nullptr);
        if (auto* rp = As<TrpReportPage>(page.get())) {
          // Runs after the body, when the page's attributes have been applied.
          rp->UpdateSize();
          t_->Pages.emplace_back(static_cast<TrpReportPage*>(page.release()));
        } else {
          // The cast is unchecked: a class with the Page role that is not a TrpReportPage is taken
          // to be a TrpDataPage. A further page class would need its own branch here.
          t_->DataPages.emplace_back(static_cast<TrpDataPage*>(page.release()));
        }
      } else {
        UnknownElement(name, QStringLiteral("the report"));
      }
    }
  }

  // Picks the most telling message: a known class in the wrong place, then a name that starts with
  // Trp but is no known class, then any other element.
  [[noreturn]] void UnknownElement(const QString& name, const QString& where) {
    if (tpl::FindClass(name)) Fail(QStringLiteral("a %1 cannot be placed in %2").arg(name, where));
    if (name.startsWith(QLatin1String("Trp"))) Fail(QStringLiteral("unknown class \"%1\"").arg(name));
    Fail(QStringLiteral("<%1> is not expected in %2").arg(name, where));
  }

  // An absent attribute gives an empty string, so callers cannot tell it from one written as
  // empty.
  QString Attr(const QString& name) const { return xml_.attributes().value(name).toString(); }

  void ReadDBDataset() {
    TrpDBDataset ds;
    ApplyAttributes(tpl::DBDatasetProperties(), ds, QStringLiteral("TrpDBDataset"));
    while (NextChild()) {
      if (xml_.name() != QLatin1String("FieldAlias")) UnknownElement(xml_.name().toString(), QStringLiteral("a data set"));
      ApplyAttributes<int>({}, dummy_, QStringLiteral("a field alias"), {QStringLiteral("Alias"), QStringLiteral("Field")});
      ds.FieldAliases.push_back({Attr(QStringLiteral("Alias")), Attr(QStringLiteral("Field"))});
      NoChildren();
    }
    // Must come before the move below, which may empty the strings of ds.
    AddDatasetName(ds.Name, ds.UserName);
    t_->DBDatasets.push_back(std::move(ds));
  }

  // Database and inline data sets share both name sets, so a Name or a UserName may occur once
  // across the two kinds. The sets are separate because objects refer to a data set by either one:
  // DataSet is looked up among the Names, DataSetName among the UserNames.
  void AddDatasetName(const QString& name, const QString& userName) {
    if (name.isEmpty() || userName.isEmpty()) Fail(QStringLiteral("a data set needs a Name and a UserName"));
    if (datasetNames_.contains(name) || datasetUserNames_.contains(userName))
      Fail(QStringLiteral("a second data set named \"%1\"").arg(name));
    datasetNames_.insert(name);
    datasetUserNames_.insert(userName);
  }

  void ReadInlineDataset() {
    TrpInlineDataset ds;
    ApplyAttributes<int>({}, dummy_, QStringLiteral("TrpInlineDataset"), {QStringLiteral("Name"), QStringLiteral("UserName")});
    ds.Name = Attr(QStringLiteral("Name"));
    ds.UserName = Attr(QStringLiteral("UserName"));
    while (NextChild()) {
      if (xml_.name() == QLatin1String("Field")) {
        // Rows are checked against the field list as they are read; a field added later would
        // leave the earlier rows one value short.
        if (!ds.Rows.empty()) Fail(QStringLiteral("fields must come before the rows"));
        ApplyAttributes<int>({}, dummy_, QStringLiteral("a field"), {QStringLiteral("Name"), QStringLiteral("Type")});
        try {
          ds.FieldTypes.push_back(tpl::ReadFieldType(Attr(QStringLiteral("Type"))));
        } catch (const BadValue& bad) {
          Fail(QStringLiteral("Type of a field: %1").arg(bad.message));
        }
        ds.FieldNames << Attr(QStringLiteral("Name"));
        NoChildren();
      } else if (xml_.name() == QLatin1String("Row")) {
        ApplyAttributes<int>({}, dummy_, QStringLiteral("a row"));
        std::vector<QVariant> row;
        while (NextChild()) {
          if (xml_.name() != QLatin1String("Value")) UnknownElement(xml_.name().toString(), QStringLiteral("a row"));
          // row.size() is the index of the value about to be read, so this guards the FieldTypes
          // lookup below. With three fields, a fourth Value arrives when the size is 3 and fails
          // here instead of indexing past the end.
          if (row.size() >= ds.FieldTypes.size()) Fail(QStringLiteral("the row has more values than the data set has fields"));
          ApplyAttributes<int>({}, dummy_, QStringLiteral("a value"));
          row.push_back(ParseValue(ElementText(), ds.FieldTypes[row.size()]));
        }
        if (row.size() != ds.FieldTypes.size()) Fail(QStringLiteral("the row has fewer values than the data set has fields"));
        ds.Rows.push_back(std::move(row));
      } else {
        UnknownElement(xml_.name().toString(), QStringLiteral("a data set"));
      }
    }
    AddDatasetName(ds.Name, ds.UserName);
    t_->InlineDatasets.push_back(std::move(ds));
  }

  QVariant ParseValue(const QString& text, TrpFieldType type) {
    // Empty text stands for null in every type but strings, where it remains an empty string.
    if (text.isEmpty() && type != TrpFieldType::ftString) return QVariant();
    try {
      switch (type) {
        case TrpFieldType::ftString: return text;
        // ReadInt yields an int, so larger numbers are not available here; the variant is widened
        // to hold a qlonglong.
        case TrpFieldType::ftInteger: return QVariant::fromValue<qlonglong>(tpl::ReadInt(text));
        case TrpFieldType::ftFloat: return tpl::ReadDouble(text);
        case TrpFieldType::ftBoolean: return tpl::ReadBool(text);
        case TrpFieldType::ftDate: {
          const QDate d = QDate::fromString(text, Qt::ISODate);
          // Thrown and caught within this function, so date faults get the same "value:" message
          // and line as those from the tpl readers.
          if (!d.isValid()) throw BadValue{QStringLiteral("\"%1\" is not a date (YYYY-MM-DD)").arg(text)};
          return d;
        }
        case TrpFieldType::ftDateTime: {
          const QDateTime d = QDateTime::fromString(text, Qt::ISODate);
          if (!d.isValid()) throw BadValue{QStringLiteral("\"%1\" is not a date and time (YYYY-MM-DDTHH:MM:SS)").arg(text)};
          return d;
        }
      }
    } catch (const BadValue& bad) {
      Fail(QStringLiteral("value: %1").arg(bad.message));
    }
    return QVariant();
  }

  // Reads the current element into a component: attributes, then its looks (Font, Frame, ...)
  // and then the objects it holds.
  void ReadComponentBody(TrpComponent& c, TrpComponent* parent) {
    const QString cls = QString::fromLatin1(c.ClassName());
    // Saved now because the reader will have moved past the children by the time Validate reports
    // on this object.
    const qint64 line = xml_.lineNumber();
    // Copied before the object's own Font element is read, so that element overrides just the
    // attributes it gives and the rest stay as in the parent.
    if (parent) c.Font = parent->Font;
    ApplyAttributes(tpl::ComponentProperties(c), c, cls);
    // Unnamed objects are allowed and may repeat. Other names must be unique in the whole
    // template, not just within their page.
    if (!c.Name.isEmpty()) {
      if (names_.contains(c.Name)) Fail(QStringLiteral("a second object named \"%1\"").arg(c.Name));
      names_.insert(c.Name, line);
    }
    // The address works as a key because components live on the heap and stay put when their
    // owning pointer is handed over.
    lines_.insert(&c, line);
    QSet<QString> seen;
    bool childrenStarted = false;
    std::vector<std::pair<QString, QString>> highlightFont;
    bool hasHighlightFont = false;
    auto* memo = As<TrpCustomMemoView>(&c);
    while (NextChild()) {
      const QString name = xml_.name().toString();
      const tpl::ClassInfo* info = tpl::FindClass(name);
      if (info) {
        ReadChild(c, *info);
        childrenStarted = true;
        continue;
      }
      // Children copy this object's font when they are read. A Font element that came after them
      // would change the parent but not reach the children already built.
      if (childrenStarted) Fail(QStringLiteral("<%1> must come before the objects of %2").arg(name, cls));
      if (seen.contains(name)) Fail(QStringLiteral("a second <%1> in %2").arg(name, cls));
      seen.insert(name);
      auto* view = As<TrpView>(&c);
      auto* page = As<TrpReportPage>(&c);
      if (name == QLatin1String("Font")) {
        ReadStruct(tpl::FontProperties(), c.Font, QStringLiteral("Font"));
      } else if (name == QLatin1String("Frame") && (view || page)) {
        ReadFrame(view ? view->Frame : page->Frame);
      } else if (name == QLatin1String("DisplayFormat") && memo) {
        ReadStruct(tpl::FormatProperties(), memo->DisplayFormat, name);
      } else if (name == QLatin1String("Highlight") && memo) {
        ApplyAttributes(tpl::HighlightProperties(), memo->Highlight, name);
        while (NextChild()) {
          if (xml_.name() != QLatin1String("Font") || hasHighlightFont) UnknownElement(xml_.name().toString(), name);
          hasHighlightFont = true;
          // Kept as text, since the memo's own Font may still follow and the highlight's font has
          // to start from that one.
          for (const QXmlStreamAttribute& a : xml_.attributes())
            highlightFont.emplace_back(a.name().toString(), a.value().toString());
          // Trial target: bad names or values fail now, while the reader is still at their line.
          // The result is discarded.
          TFont probe;
          ReadStruct(tpl::FontProperties(), probe, QStringLiteral("the highlight's Font"));
        }
      } else if (name == QLatin1String("Picture") && As<TrpPictureView>(&c)) {
        As<TrpPictureView>(&c)->Picture = ReadPicture();
      } else if (name == QLatin1String("BackPicture") && page) {
        page->BackPicture = ReadPicture();
      } else {
        UnknownElement(name, cls);
      }
    }
    // The highlight's font starts from the object's own font, whatever the order of the elements.
    if (memo) {
      // Done for each memo, even one without a Highlight element, so its highlight font matches
      // its own. Saved attributes are then applied in table order; no BadValue handler is needed
      // because the same texts already passed through the trial font.
      memo->Highlight.Font = memo->Font;
      for (const Property<TFont>& p : tpl::FontProperties())
        for (const auto& [n, v] : highlightFont)
          if (n == QLatin1String(p.name)) p.set(memo->Highlight.Font, v);
    }
  }

  void ReadChild(TrpComponent& parent, const tpl::ClassInfo& info) {
    const tpl::Role parentRole = tpl::RoleOf(parent);
    // A report page takes bands and views, a band takes views, and nothing else holds objects. The
    // extra TrpReportPage test keeps children out of data pages, which share the Page role. Bands
    // therefore do not nest, and views have no children.
    const bool allowed = (parentRole == tpl::Role::Page && As<TrpReportPage>(&parent) &&
                          (info.role == tpl::Role::Band || info.role == tpl::Role::View)) ||
                         (parentRole == tpl::Role::Band && info.role == tpl::Role::View);
    if (!allowed)
      Fail(QStringLiteral("a %1 cannot be placed in %2").arg(QLatin1String(info.name), QLatin1String(parent.ClassName())));
    std::unique_ptr<TrpComponent> child = info.create();
    // The parent owns the child before its body is read; raw stays usable for the recursive call.
    TrpComponent* raw = parent.Add(std::move(child));
    ReadComponentBody(*raw, &parent);
  }

  // The frame's own attributes are set first and the line elements after them, so a line element
  // has the last word on its side. Each of the four sides may appear once, and a repeat is
  // reported like an unknown element.
  void ReadFrame(TrpFrame& frame) {
    ApplyAttributes(tpl::FrameProperties(), frame, QStringLiteral("Frame"));
    QSet<QString> seen;
    while (NextChild()) {
      const QString name = xml_.name().toString();
      TrpFrameLine* line = name == QLatin1String("LeftLine")     ? &frame.LeftLine
                           : name == QLatin1String("TopLine")    ? &frame.TopLine
                           : name == QLatin1String("RightLine")  ? &frame.RightLine
                           : name == QLatin1String("BottomLine") ? &frame.BottomLine
                                                                 : nullptr;
      if (!line || seen.contains(name)) UnknownElement(name, QStringLiteral("Frame"));
      seen.insert(name);
      ReadStruct(tpl::FrameLineProperties(), *line, name);
    }
  }

  // Takes the bytes from a File or from the element's base64 text, but not both. With neither, the
  // result is an empty picture, whatever Format says.
  TPicture ReadPicture() {
    const QString what = xml_.name().toString();
    ApplyAttributes<int>({}, dummy_, what,
                         {QStringLiteral("Format"), QStringLiteral("File"), QStringLiteral("Width"), QStringLiteral("Height")});
    const QString format = Attr(QStringLiteral("Format"));
    const QString file = Attr(QStringLiteral("File"));
    // ElementText may run over many lines of base64, so the starting line is kept for the
    // messages.
    const qint64 line = xml_.lineNumber();
    const QString body = ElementText().trimmed();
    QByteArray data;
    if (!file.isEmpty()) {
      if (!body.isEmpty()) Fail(QStringLiteral("%1 has both a File and embedded data").arg(what), line);
      // A relative File is resolved against the template's own folder, not the working directory;
      // an absolute path is used as it stands.
      const QString path = QFileInfo(fileName_).dir().filePath(file);
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) Fail(QStringLiteral("cannot read the picture file %1").arg(file), line);
      data = f.readAll();
    } else if (!body.isEmpty()) {
      QByteArray packed = body.toLatin1();
      // Embedded data may be wrapped and indented, but the strict decoding below stops at
      // characters outside the base64 alphabet, white space included.
      packed.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
      const auto decoded = QByteArray::fromBase64Encoding(packed, QByteArray::AbortOnBase64DecodingErrors);
      if (!decoded) Fail(QStringLiteral("%1 holds data that is not base64").arg(what), line);
      data = *decoded;
    } else {
      return TPicture();
    }
    // A picture without a Format is read as PNG.
    if (format == QLatin1String("PNG") || format.isEmpty()) {
      QImage image;
      if (!image.loadFromData(data, "PNG")) Fail(QStringLiteral("%1 is not a readable PNG image").arg(what), line);
      return TPicture(image);
    }
    if (format == QLatin1String("QPicture")) {
      QPicture pic;
      int w = 0, h = 0;
      try {
        w = tpl::ReadInt(Attr(QStringLiteral("Width")));
        h = tpl::ReadInt(Attr(QStringLiteral("Height")));
      } catch (const BadValue& bad) {
        Fail(QStringLiteral("size of %1: %2").arg(what, bad.message), line);
      }
      QBuffer device(&data);
      if (w <= 0 || h <= 0 || !device.open(QIODevice::ReadOnly) || !pic.load(&device))
        Fail(QStringLiteral("%1 is not a readable recorded picture").arg(what), line);
      return TPicture(pic, w, h);
    }
    Fail(QStringLiteral("%1 has the unknown format \"%2\" (PNG or QPicture)").arg(what, format), line);
  }

  // Checks the references between objects once everything is read.
  void Validate() {
    for (std::size_t i = 0; i < t_->Settings.Datasets.size(); ++i) {
      const TrpDatasetItem& item = t_->Settings.Datasets[i];
      // Only now are all data sets known, so the saved line points the message back to the item.
      if (!datasetNames_.contains(item.DataSet))
        Fail(QStringLiteral("Datasets names \"%1\", which the template does not declare").arg(item.DataSet), itemLines_[i]);
    }
    // Data pages are left out; ReadChild lets no objects into them.
    for (const auto& page : t_->Pages) ValidateTree(*page);
  }

  // Checks one object and then its children, depth first, so the first fault in tree order is the
  // one reported.
  void ValidateTree(const TrpComponent& c) {
    const qint64 line = lines_.value(&c, -1);
    // Empty references are valid and mean that no data set is named in that way.
    auto checkDataset = [&](const QString& ds, const QString& dsName) {
      if (!ds.isEmpty() && !datasetNames_.contains(ds))
        Fail(QStringLiteral("%1 reads the data set \"%2\", which the template does not declare").arg(c.Name, ds), line);
      if (!dsName.isEmpty() && !datasetUserNames_.contains(dsName))
        Fail(QStringLiteral("%1 reads the data set \"%2\", which the template does not declare").arg(c.Name, dsName), line);
    };
    if (auto* band = As<TrpDataBand>(&c)) checkDataset(band->DataSet, band->DataSetName);
    if (auto* memo = As<TrpCustomMemoView>(&c)) checkDataset(memo->DataSet, memo->DataSetName);
    if (auto* band = As<TrpBand>(&c); band && !band->Child.isEmpty()) {
      const TrpComponent* child = nullptr;
      // All objects of the page are searched, so the child band may stand before or after the band
      // that names it. Names are unique, so at most one can match. The parent exists because bands
      // are only ever created inside a page.
      for (const auto& sibling : c.Parent()->Objects())
        if (sibling->Name == band->Child) child = sibling.get();
      if (!As<TrpChild>(child))
        Fail(QStringLiteral("%1 names the child band \"%2\", which is not a TrpChild of its page").arg(c.Name, band->Child),
             line);
    }
    if (auto* page = As<TrpReportPage>(&c)) {
      // Margins that use up the whole sheet also fail: a width of 210 with side margins of 105 and
      // 105 leaves 0.
      if (page->PaperWidth <= 0 || page->PaperHeight <= 0 ||
          page->LeftMargin + page->RightMargin >= page->PaperWidth ||
          page->TopMargin + page->BottomMargin >= page->PaperHeight)
        Fail(QStringLiteral("the margins of %1 leave no printable area").arg(c.Name), line);
    } else if (!As<TrpCustomLineView>(&c) && (c.Width < 0 || c.Height < 0)) {
      // Line views are exempt and may have a negative width or height. A size of zero passes for
      // the others.
      Fail(QStringLiteral("%1 has a negative size").arg(c.Name), line);
    }
    for (const auto& child : c.Objects()) ValidateTree(*child);
  }

  QXmlStreamReader xml_;
  QString fileName_;
  TrpTemplate* t_ = nullptr;
  // Gives ApplyAttributes<int> a target to bind to; the table is empty in those calls, so it is
  // not written.
  int dummy_ = 0;
  QHash<QString, qint64> names_;
  QHash<const TrpComponent*, qint64> lines_;
  QSet<QString> datasetNames_, datasetUserNames_;
  std::vector<qint64> itemLines_;
};

}  // namespace

// The file name is not opened here: it appears in messages, is stored in the template and locates
// relative picture files. Any fault leaves as an Error, so a returned template has passed
// Validate.
std::unique_ptr<TrpTemplate> ReadTemplate(const QByteArray& xml, const QString& fileName) {
  return Reader(xml, fileName).Read();
}

// Returns a resource path that LoadTemplate can open like a file. The static initialiser runs
// once, on the first call, so paths to built-in templates should come from here rather than be
// spelled out elsewhere.
QString BuiltInTemplate(const QString& name) {
  // The resources live in this static library; naming them here links them in.
  static const bool registered = (InitTemplateResources(), true);
  (void)registered;
  return QStringLiteral(":/templates/") + name;
}

std::unique_ptr<TrpTemplate> LoadTemplate(const QString& fileName) {
  QFile file(fileName);
  // Failure to open has its own message with the system's reason, as there is no line to report
  // yet.
  if (!file.open(QIODevice::ReadOnly))
    throw Error(QStringLiteral("Cannot open the report template %1: %2")
                    .arg(QDir::toNativeSeparators(fileName), file.errorString()));
  return ReadTemplate(file.readAll(), fileName);
}

}  // namespace talaba
