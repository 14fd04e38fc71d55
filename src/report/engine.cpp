/*
 * Turns a template into prepared pages in two passes. Compiler first binds data sets and fields
 * and turns the report pages into programs of bands, objects and parsed expressions, raising
 * errors before any output exists. Runner then plays those programs over the data sources,
 * stacking bands downwards and breaking pages, and appends the result to the compact pages. Bands
 * refer to one another by index into their page program, and the programs point into the template
 * and the source list, so both must outlive the run. Run ties the passes together and owns what
 * they share.
 */
#include "report/engine.h"

#include <QSet>
#include <algorithm>

#include "core/error.h"
#include "core/units.h"
#include "report/expression.h"
#include "report/inline_source.h"

namespace talaba {
namespace {

constexpr double kFitTolerance = 1e-7;  // sums of band heights may miss the limit by rounding

// Outline and anchor expressions of a band or object, parsed once; the flags tell an absent
// expression from one that may evaluate to empty text.
struct NavProgram {
  bool hasOutline = false;
  CompiledText outline;
  int level = 1;
  bool hasAnchor = false;
  CompiledText anchor;
};

// What Emit needs for one object. The view pointer belongs to the template, and proto is the
// object's index in the looks, which is stored in the output in place of its properties.
struct ObjectProgram {
  const TrpView* view = nullptr;
  std::uint32_t proto = 0;
  bool dynamicText = false;
  CompiledText text;
  bool hasHighlight = false;
  CompiledCondition highlight;
  bool hasCheck = false;
  CompiledCondition check;
  NavProgram nav;
};

struct BandProgram {
  const TrpBand* band = nullptr;
  std::uint32_t proto = 0;
  std::vector<ObjectProgram> objects;
  NavProgram nav;
  // Index into the same page program, or -1 for none. CompilePage fills it in after all bands are
  // compiled, since a child may stand later in the template than its parent.
  int child = -1;
};

// One data band with the headers and footers around it, as indices into the page program's bands.
struct Section {
  std::vector<int> headers;
  int data = -1;
  std::vector<int> footers;
  int source = -1;  // -1: RowCount outputs
};

struct PageProgram {
  const TrpReportPage* page = nullptr;
  std::uint32_t proto = 0;
  std::vector<ObjectProgram> pageObjects;
  std::vector<BandProgram> bands;
  std::vector<int> titles, summaries, pageHeaders, pageFooters, columnHeaders, columnFooters, overlays;
  std::vector<Section> sections;
};

// Thrown inside a run when pageDone asks to stop.
struct StopRun {};

// Binds names to sources in its constructor, then CompilePage may be called for page after page.
// An index given out by Resolve is a position in the caller's source list, so that list must keep
// its order until the run is over.
class Compiler {
 public:
  Compiler(const TrpTemplate& tpl, const TrpLooks& looks, const QHash<QString, TrpDataSource*>& given,
           std::vector<TrpDataSource*>& sources, std::vector<std::unique_ptr<TrpInlineSource>>& owned)
      : looks_(looks) {
    // Every data set of the report's list must exist: in the template, or given by the application.
    for (const TrpDatasetItem& item : tpl.Settings.Datasets) {
      const TrpDBDataset* db = nullptr;
      const TrpInlineDataset* in = nullptr;
      for (const TrpDBDataset& d : tpl.DBDatasets)
        if (d.Name == item.DataSet) db = &d;
      for (const TrpInlineDataset& d : tpl.InlineDatasets)
        if (d.Name == item.DataSet) in = &d;
      // Bands and expressions name a data set by its user name, while the report's list uses the
      // component name. The name in the list serves only when the template holds no such
      // component, and then only for the error below.
      const QString userName = db ? db->UserName : in ? in->UserName : item.DataSetName;
      TrpDataSource* source = nullptr;
      if (in) {
        // The caller owns the inline source through this vector, while the source list keeps a
        // bare pointer. Growth of the vector moves the unique_ptr, not the source it points to.
        owned.push_back(std::make_unique<TrpInlineSource>(*in));
        source = owned.back().get();
      } else if (db) {
        source = given.value(userName, nullptr);
      }
      if (!source) throw Error(QStringLiteral("The data set \"%1\" does not exist").arg(userName));
      // The index is taken before the push, so it is the position the source is about to get.
      index_.insert(userName, static_cast<int>(sources.size()));
      // Null for an inline data set, which has no aliases; Resolve checks for that.
      aliases_.insert(userName, db);
      fields_.insert(userName, source->FieldNames());
      sources.push_back(source);
    }
  }

  // Maps a data set and field name, as written in the template, to a source index and the source's
  // own field name. On failure it returns -1 with *error set and leaves *field alone; on success
  // *error is not touched.
  int Resolve(const QString& dataset, const QString& alias, QString* field, QString* error) const {
    const auto it = index_.find(dataset);
    if (it == index_.end()) {
      *error = QStringLiteral("the data set \"%1\" is not in the report's list of data sets").arg(dataset);
      return -1;
    }
    const TrpDBDataset* db = aliases_.value(dataset);
    QString name = alias;
    // Once a data set lists aliases, only those names are accepted, even if the source has a field
    // of the requested name. The alias is then translated to the real field before the lookup
    // below.
    if (db && !db->FieldAliases.empty()) {
      bool listed = false;
      for (const TrpFieldAlias& a : db->FieldAliases) listed = listed || a.Alias == alias;
      if (!listed) {
        *error = QStringLiteral("the data set \"%1\" has no field \"%2\"").arg(dataset, alias);
        return -1;
      }
      name = db->FieldOf(alias);
    }
    const QStringList& names = fields_.value(dataset);
    // An exact match wins, and case is ignored only when there is none. With the fields "id" and
    // "ID", asking for "ID" gives the second, while "Id" gives the first.
    qsizetype i = names.indexOf(name);
    if (i < 0)
      for (qsizetype k = 0; k < names.size() && i < 0; ++k)
        if (names[k].compare(name, Qt::CaseInsensitive) == 0) i = k;
    if (i < 0) {
      *error = QStringLiteral("the data set \"%1\" has no field \"%2\"").arg(dataset, alias);
      return -1;
    }
    *field = names[i];
    return *it;
  }

  // Sorts a report page's children into the lists Runner walks. Bands keep their template order in
  // p.bands, so an index stays valid while the body is sorted separately. Page and column bands
  // and overlays are used in template order; the remaining body bands are grouped into sections by
  // their Top.
  PageProgram CompilePage(const TrpReportPage& page) {
    PageProgram p;
    p.page = &page;
    p.proto = looks_.IndexOf(&page);
    std::vector<const TrpBand*> body;
    for (const auto& child : page.Objects()) {
      if (auto* view = As<TrpView>(child.get())) {
        // Invisible views are dropped here, so Runner never has to test for them.
        if (view->Visible) p.pageObjects.push_back(CompileObject(*view));
        continue;
      }
      const auto* band = As<TrpBand>(child.get());
      if (!band) continue;
      const int index = static_cast<int>(p.bands.size());
      p.bands.push_back(CompileBand(*band));
      if (As<TrpPageHeader>(band)) p.pageHeaders.push_back(index);
      else if (As<TrpPageFooter>(band)) p.pageFooters.push_back(index);
      else if (As<TrpColumnHeader>(band)) p.columnHeaders.push_back(index);
      else if (As<TrpColumnFooter>(band)) p.columnFooters.push_back(index);
      else if (As<TrpOverlay>(band)) p.overlays.push_back(index);
      else if (As<TrpGroupHeader>(band) || As<TrpGroupFooter>(band))
        throw Error(QStringLiteral("%1: group bands are not supported by this engine").arg(band->Name));
      else if (!As<TrpChild>(band)) body.push_back(band);
    }
    // Children by name, and no band may come back to itself through its children.
    for (BandProgram& b : p.bands) {
      // A name that matches no band leaves child at -1, and the band then simply has no child.
      if (b.band->Child.isEmpty()) continue;
      for (std::size_t i = 0; i < p.bands.size(); ++i)
        if (p.bands[i].band->Name == b.band->Child) b.child = static_cast<int>(i);
    }
    // Output follows children by recursion, so a loop such as A to B to A would never end. The
    // walk from a band stops at -1 or at the first index seen twice, which raises the error.
    for (std::size_t i = 0; i < p.bands.size(); ++i) {
      QSet<int> seen;
      for (int at = static_cast<int>(i); at >= 0; at = p.bands[at].child) {
        if (seen.contains(at)) throw Error(QStringLiteral("%1: its child bands come back to it").arg(p.bands[i].band->Name));
        seen.insert(at);
      }
    }
    // The body in the template's top-to-bottom order; headers go with the data band below them,
    // footers with the data band above them.
    std::stable_sort(body.begin(), body.end(), [](const TrpBand* a, const TrpBand* b) { return a->Top < b->Top; });
    // The body holds band pointers in sorted order, while the program needs positions in p.bands.
    auto indexOf = [&](const TrpBand* band) {
      for (std::size_t i = 0; i < p.bands.size(); ++i)
        if (p.bands[i].band == band) return static_cast<int>(i);
      return -1;
    };
    // Headers wait here until a data band turns up. For header, header, data, footer, the one
    // section gets both headers and the footer.
    std::vector<int> pendingHeaders;
    for (const TrpBand* band : body) {
      const int index = indexOf(band);
      if (As<TrpReportTitle>(band)) {
        p.titles.push_back(index);
      } else if (As<TrpReportSummary>(band)) {
        p.summaries.push_back(index);
      } else if (As<TrpHeader>(band)) {
        pendingHeaders.push_back(index);
      } else if (As<TrpFooter>(band)) {
        if (p.sections.empty()) throw Error(QStringLiteral("%1: a footer needs a data band above it").arg(band->Name));
        p.sections.back().footers.push_back(index);
      } else if (const auto* data = As<TrpDataBand>(band)) {
        Section s;
        // The clear after the move makes the list certainly empty for the next section, because a
        // moved-from vector has no promised content.
        s.headers = std::move(pendingHeaders);
        pendingHeaders.clear();
        s.data = index;
        if (!data->DataSetName.isEmpty()) {
          const auto it = index_.find(data->DataSetName);
          if (it == index_.end())
            throw Error(QStringLiteral("%1: the data set \"%2\" is not in the report's list of data sets")
                            .arg(band->Name, data->DataSetName));
          // Without a data set name the source stays -1, and the band is output RowCount times.
          s.source = *it;
        }
        p.sections.push_back(std::move(s));
      }
    }
    // Whatever is still waiting after the last data band has no section to belong to.
    if (!pendingHeaders.empty())
      throw Error(QStringLiteral("%1: a header needs a data band below it").arg(p.bands[pendingHeaders.front()].band->Name));
    return p;
  }

 private:
  // Adapts Resolve to the parser's callback, which passes the field name in and takes the resolved
  // one back in the same argument. It captures this, so it must not outlive the compiler.
  FieldResolver Resolver() const {
    return [this](const QString& ds, QString& field, QString* error) {
      QString resolved;
      const int i = Resolve(ds, field, &resolved, error);
      if (i >= 0) field = resolved;
      return i;
    };
  }

  // Adds the owner's name to a parser error, which by itself knows only the expression, as in
  // "Memo1: unknown expression "[X]"".
  CompiledText CompileText(const QString& text, const QString& owner) const {
    try {
      return CompiledText::Compile(text, Resolver());
    } catch (const Error& e) {
      throw Error(QStringLiteral("%1: %2").arg(owner, e.message()));
    }
  }

  CompiledCondition CompileCondition(const QString& text, const QString& owner) const {
    try {
      return CompiledCondition::Compile(text, Resolver());
    } catch (const Error& e) {
      throw Error(QStringLiteral("%1: %2").arg(owner, e.message()));
    }
  }

  NavProgram CompileNav(const TrpReportComponent& c) const {
    NavProgram n;
    if (!c.OutlineText.isEmpty()) {
      n.hasOutline = true;
      n.outline = CompileText(c.OutlineText, c.Name);
      // Levels below 1 are raised to 1.
      n.level = std::max(1, c.OutlineLevel);
    }
    if (!c.Anchor.isEmpty()) {
      n.hasAnchor = true;
      n.anchor = CompileText(c.Anchor, c.Name);
    }
    return n;
  }

  // Chooses where an object's text comes from. A DataField wins over the memo's lines, and those
  // are parsed only when expressions are allowed. In the other cases dynamicText stays false, and
  // Emit stores no text for the object.
  ObjectProgram CompileObject(const TrpView& view) const {
    ObjectProgram o;
    o.view = &view;
    o.proto = looks_.IndexOf(&view);
    o.nav = CompileNav(view);
    if (const auto* memo = As<TrpCustomMemoView>(&view)) {
      if (!memo->DataField.isEmpty()) {
        if (memo->DataSetName.isEmpty())
          throw Error(QStringLiteral("%1: a DataField needs a DataSetName").arg(memo->Name));
        QString field, error;
        const int source = Resolve(memo->DataSetName, memo->DataField, &field, &error);
        if (source < 0) throw Error(QStringLiteral("%1: %2").arg(memo->Name, error));
        o.text = CompiledText::Field(source, field);
        o.dynamicText = true;
      } else if (memo->AllowExpressions) {
        o.text = CompileText(memo->Memo.join(QLatin1Char('\n')), memo->Name);
        // A memo that parses to plain text alone gives the same text on any record, so none is
        // stored for its copies.
        o.dynamicText = !o.text.Constant();
      }
      // A blank condition counts as no highlight and is not parsed.
      if (memo->Highlight.Active && !memo->Highlight.Condition.trimmed().isEmpty()) {
        o.hasHighlight = true;
        o.highlight = CompileCondition(memo->Highlight.Condition, memo->Name);
      }
    } else if (const auto* box = As<TrpCheckBoxView>(&view); box && !box->Expression.trimmed().isEmpty()) {
      o.hasCheck = true;
      o.check = CompileCondition(box->Expression, box->Name);
    }
    return o;
  }

  BandProgram CompileBand(const TrpBand& band) const {
    BandProgram b;
    b.band = &band;
    b.proto = looks_.IndexOf(&band);
    b.nav = CompileNav(band);
    for (const auto& child : band.Objects())
      if (auto* view = As<TrpView>(child.get()); view && view->Visible) b.objects.push_back(CompileObject(*view));
    return b;
  }

  const TrpLooks& looks_;
  QHash<QString, int> index_;
  QHash<QString, const TrpDBDataset*> aliases_;
  QHash<QString, QStringList> fields_;
};

// Plays the page programs one after another into the same output. y_ is the next free position
// from the top of the printable area, and limit_ is where the body must stop. The evaluation
// context always describes the moment of output: the open page, the current row and the records
// the sources stand on.
class Runner {
 public:
  // Sources and callback are kept by reference, so both must live as long as the runner.
  Runner(TrpCompactPages& out, std::uint32_t looks, const std::vector<TrpDataSource*>& sources,
         const std::function<bool(int)>& pageDone, const QDateTime& when)
      : out_(out), looks_(looks), sources_(sources), pageDone_(pageDone) {
    ctx_.sources = &sources_;
    ctx_.date = when.date();
    ctx_.time = when.time();
  }

  void RunPage(const PageProgram& p, bool printIfEmpty) {
    p_ = &p;
    // Tested before BeginPage, so a skipped report page leaves nothing in the output.
    if (!printIfEmpty && AllSectionsEmpty()) return;
    topMargin_ = p.page->TopMargin * kPixelsPerMm;
    printable_ = p.page->PrintableHeight();
    double reserved = 0;
    for (int i : p.pageFooters) reserved += p.bands[i].band->Height;
    for (int i : p.columnFooters) reserved += p.bands[i].band->Height;
    // Footer room is set aside in advance. With 1000 px printable, a page footer of 50 and a
    // column footer of 30, the body ends at 920. Overlays reserve nothing, as they are laid over
    // the page.
    limit_ = printable_ - reserved;
    firstPage_ = true;
    BeginPage();
    for (int i : p.titles) Output(i);
    for (const Section& s : p.sections) RunSection(s);
    for (int i : p.summaries) Output(i);
    EndPage();
  }

 private:
  // True only when at least one section has a data set and no section would output a row. A page
  // without such a section gives false and is therefore printed. It rewinds the sources it looks
  // at, and RunSection rewinds them again.
  bool AllSectionsEmpty() {
    bool any = false;
    for (const Section& s : p_->sections) {
      if (s.source < 0) {
        if (As<TrpDataBand>(p_->bands[s.data].band)->RowCount > 0) return false;
        continue;
      }
      any = true;
      sources_[s.source]->First();
      if (!sources_[s.source]->Eof()) return false;
    }
    return any;
  }

  // Opens a page and places what stands above the body. Page objects go first and do not move y_,
  // so the headers still start at 0.
  void BeginPage() {
    out_.BeginPage(looks_, p_->proto);
    // The count does not yet include the page just opened: with 4 pages finished, this one is
    // number 5.
    ctx_.page = out_.PageCount() + 1;
    y_ = 0;
    bodyStarted_ = false;
    if (firstPage_ && !p_->pageObjects.empty()) {
      out_.AddBand(TrpCompactPages::kNullBand, 0, printable_);
      for (const ObjectProgram& o : p_->pageObjects) Emit(o, 0);
    }
    for (int i : p_->pageHeaders)
      if (!firstPage_ || p_->bands[i].band->PrintOnFirstPage) Place(p_->bands[i]);
    for (int i : p_->columnHeaders) Place(p_->bands[i]);
    // Headers come again only after their first output is complete. If the break falls among the
    // headers themselves, RunSection is still placing them, and a reprint would double them.
    // section_ is null during titles and summaries, but still set during the footers.
    if (!firstPage_ && section_ && headersPlaced_)
      for (int i : section_->headers)
        if (p_->bands[i].band->ReprintOnNewPage) Place(p_->bands[i]);
    firstPage_ = false;
  }

  // Column footers follow the last body band directly, while page footers are measured up from the
  // bottom. With 1000 px printable and page footers of 30 and 20, they land at 950 and 980. Place
  // advances y_, which gives the next footer its top.
  void EndPage() {
    for (int i : p_->columnFooters) Place(p_->bands[i]);
    double footerTop = printable_;
    for (int i : p_->pageFooters) footerTop -= p_->bands[i].band->Height;
    for (int i : p_->pageFooters) {
      y_ = footerTop;
      Place(p_->bands[i]);
      footerTop = y_;
    }
    for (int i : p_->overlays) {
      y_ = p_->bands[i].band->Top;
      Place(p_->bands[i]);
    }
    out_.EndPage();
    // Asked only after the page is closed, so the count includes it. The exception leaves the
    // nested section and child calls in one step.
    if (pageDone_ && !pageDone_(out_.PageCount())) throw StopRun();
  }

  void NewPage() {
    EndPage();
    BeginPage();
  }

  // Outputs one section. Without rows it returns before the headers, so headers and footers vanish
  // together with the data.
  void RunSection(const Section& s) {
    const BandProgram& data = p_->bands[s.data];
    int rows = 0;
    TrpDataSource* source = s.source >= 0 ? sources_[s.source] : nullptr;
    if (source) source->First();
    // Without a source the rows already output are counted, so a RowCount of 3 passes for 0, 1 and
    // 2.
    auto more = [&] { return source ? !source->Eof() : rows < As<TrpDataBand>(data.band)->RowCount; };
    if (!more()) return;
    section_ = &s;
    headersPlaced_ = false;
    for (int i : s.headers) Output(i);
    headersPlaced_ = true;
    while (more()) {
      ctx_.line = ++rows;
      Output(s.data);
      // The record must stay current until its band and children are out. A page break inside
      // Output therefore also evaluates the old page's footers and the new page's headers on this
      // record.
      if (source) source->Next();
    }
    for (int i : s.footers) Output(i);
    section_ = nullptr;
  }

  // A body band: on a new page when it asks for one or no longer fits.
  void Output(int index) {
    // bodyStarted_ keeps the first body band of a page from breaking again: a band taller than the
    // page is placed as it is, and StartNewPage on that first band leaves no blank page. With a
    // limit of 920, a band of 20 fits at 900 but not at 901.
    const BandProgram& b = p_->bands[index];
    if (bodyStarted_ && (b.band->StartNewPage || y_ + b.band->Height > limit_ + kFitTolerance)) NewPage();
    Place(b);
    bodyStarted_ = true;
    // The child passes the same test for itself, so it may land on the next page without its
    // parent. CompilePage has ruled out loops.
    if (b.child >= 0) Output(b.child);
  }

  // Places a band at y_ with no fit test and without following its child; only Output does those.
  void Place(const BandProgram& b) {
    out_.AddBand(b.proto, y_, b.band->Height);
    Navigate(b.nav, y_);
    for (const ObjectProgram& o : b.objects) Emit(o, y_);
    y_ += b.band->Height;
  }

  void Emit(const ObjectProgram& o, double bandTop) {
    std::uint32_t flags = 0;
    std::uint32_t start = TrpCompactPages::kNoText, length = 0;
    if (o.dynamicText) {
      // The text is appended to the page's shared buffer, and the object keeps just its range:
      // with 120 characters there already, a five-character text gets start 120 and length 5. An
      // empty result still has a valid start and so differs from kNoText.
      QString& text = out_.PageText();
      const qsizetype before = text.size();
      // The cast holds because CompileObject sets dynamicText only for memo views.
      o.text.Evaluate(ctx_, static_cast<const TrpCustomMemoView*>(o.view)->DisplayFormat, text);
      start = static_cast<std::uint32_t>(before);
      length = static_cast<std::uint32_t>(text.size() - before);
    }
    // The Set bit says that a condition exists and the On bit gives its result, so a false
    // condition can be told from none.
    if (o.hasHighlight)
      flags |= TrpCompactPages::kHighlightSet | (o.highlight.Evaluate(ctx_) ? std::uint32_t{TrpCompactPages::kHighlightOn} : 0u);
    if (o.hasCheck) flags |= TrpCompactPages::kCheckedSet | (o.check.Evaluate(ctx_) ? std::uint32_t{TrpCompactPages::kCheckedOn} : 0u);
    out_.AddObject(o.proto, start, length, flags);
    Navigate(o.nav, bandTop + o.view->Top);
  }

  // Outline entries and anchors are recorded with the page and the position from the top of the
  // paper, the frame in which exporters measure.
  void Navigate(const NavProgram& n, double top) {
    if (!n.hasOutline && !n.hasAnchor) return;
    const int page = out_.PageCount();  // the open page's index
    // Band positions count from the printable area. With a top margin of 40 px, a band at 100 and
    // an object at 5 inside it, the entry is recorded at 145.
    const double paperTop = topMargin_ + top;
    if (n.hasOutline) out_.AddOutline(n.level, n.outline.Evaluate(ctx_, TrpFormat()), page, paperTop);
    if (n.hasAnchor) out_.AddAnchor({n.anchor.Evaluate(ctx_, TrpFormat()), page, paperTop});
  }

  TrpCompactPages& out_;
  std::uint32_t looks_;
  const std::vector<TrpDataSource*>& sources_;
  const std::function<bool(int)>& pageDone_;
  EvalContext ctx_;
  const PageProgram* p_ = nullptr;
  const Section* section_ = nullptr;
  bool headersPlaced_ = false;
  double topMargin_ = 0, printable_ = 0, limit_ = 0, y_ = 0;
  bool firstPage_ = true, bodyStarted_ = false;
};

}  // namespace

// Nothing is checked here; data sets and expressions are first looked at in Run.
TrpEngine::TrpEngine(std::shared_ptr<const TrpTemplate> tpl, QHash<QString, TrpDataSource*> sources)
    : tpl_(std::move(tpl)), sources_(std::move(sources)) {}

TrpEngine::~TrpEngine() = default;

void TrpEngine::Run(TrpCompactPages& out, const std::function<bool(int)>& pageDone) {
  // The looks come first because compiling takes prototype indices from them.
  auto looks = std::make_shared<const TrpLooks>(tpl_);
  std::vector<TrpDataSource*> sources;
  // Declared outside the compiler because the source list points to these objects until the last
  // page is done.
  std::vector<std::unique_ptr<TrpInlineSource>> owned;
  Compiler compiler(*tpl_, *looks, sources_, sources, owned);
  std::vector<PageProgram> programs;
  for (const auto& page : tpl_->Pages) programs.push_back(compiler.CompilePage(*page));

  // Reached only when all pages have compiled, so a template error leaves out untouched.
  const std::uint32_t looksIndex = out.AddLooks(looks);
  // Read once, so date and time are the same on all pages even if the run passes midnight.
  const QDateTime when = runTime_.isValid() ? runTime_ : QDateTime::currentDateTime();
  Runner runner(out, looksIndex, sources, pageDone, when);
  try {
    for (const PageProgram& p : programs) runner.RunPage(p, tpl_->Settings.PrintIfEmpty);
  } catch (const StopRun&) {
    out.EndPage();
  } catch (...) {
    // The pages made so far stay; the one being made is closed as it is.
    out.EndPage();
    throw;
  }
}

}  // namespace talaba
