/*
 * Runs one PDF export from BeginExport to EndExport over a shared state_. Drawing a page collects
 * operators in its Content buffer, and EndPage writes that buffer and the page dictionary to the
 * file. Pages name fonts and links by object numbers reserved early; the bodies of these follow in
 * EndExport, once the page objects are known. Object 1, the pages tree, works the same way.
 * BeginPage, WriteObject, EndPage and EndExport do nothing when BeginExport has not set up state_.
 */
#include "export/pdf/pdf_export.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QUuid>

#include "core/error.h"
#include "core/resources.h"
#include "core/units.h"
#include "export/pdf/pdf_document.h"
#include "export/pdf/pdf_flate.h"
#include "export/pdf/pdf_font.h"
#include "export/pdf/pdf_graphics.h"
#include "export/pdf/pdf_image.h"
#include "export/pdf/pdf_outline.h"
#include "export/pdf/pdf_page.h"
#include "export/pdf/pdf_primitives.h"
#include "export/pdf/pdf_security.h"
#include "export/pdf/pdf_text.h"
#include "report/prepared_pages.h"
#include "report/report.h"

namespace talaba {

// What one export holds from BeginExport to EndExport.
struct TrpPDFExportState {
  std::unique_ptr<TrpPDFDocument> doc;
  bool encrypted = false;
  // doc holds a pointer to this member, which stays valid because the state lives on the heap and
  // only its unique_ptr is moved.
  TrpPDFSecurity security;
  std::vector<TrpPDFPageRecord> pages;
  TrpPDFFontList fonts;
  TrpPDFImageTable images;
  std::unique_ptr<TrpPDFPageState> page;  // the page being drawn
  int pageIndex = 0;
  std::vector<TrpPDFAnnot> links;
  // A copy taken in BeginExport; EndExport opens this file, whatever FileName holds by then.
  QString fileName;
};

TrpPDFExport::TrpPDFExport(QObject* parent) : TrpCustomExportFilter(parent) {
  DefaultExtension = ResourceText(QStringLiteral("8708"));
  FileTypeFilter = ResourceText(QStringLiteral("8707"));
  if (QCoreApplication::instance()) Creator = QCoreApplication::instance()->objectName();
}

TrpPDFExport::~TrpPDFExport() = default;

QString TrpPDFExport::Description() const { return ResourceText(QStringLiteral("PDFexport")); }

int TrpPDFExport::PermissionValue() const {
  // Qualified, because the plain name would find this member function instead of the free one.
  return talaba::PermissionValue(ProtectionFlags.testFlag(ePrint), ProtectionFlags.testFlag(eModify),
                                 ProtectionFlags.testFlag(eCopy), ProtectionFlags.testFlag(eAnnot));
}

bool TrpPDFExport::BeginExport() {
  if (!ResolveFileName()) return false;

  // Built in a local variable and moved to state_ last: if the file cannot be created, the
  // exception leaves state_ unset and later page calls return at once.
  auto state = std::make_unique<TrpPDFExportState>();
  state->encrypted = !OwnerPassword.isEmpty() || !UserPassword.isEmpty();
  state->doc = std::make_unique<TrpPDFDocument>(FileName);
  state->fileName = FileName;

  const QByteArray guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper().toLatin1();
  // The raw 16 bytes go into the key computation and their hex form into the trailer's /ID; both
  // must come from the same value, or a reader cannot derive the key.
  const QByteArray idBytes = Md5(guid);
  documentId_ = idBytes.toHex().toStdString();

  if (state->encrypted) {
    if (OwnerPassword.isEmpty()) OwnerPassword = UserPassword;
    state->security.Compute(OwnerPassword.toUtf8(), UserPassword.toUtf8(), PermissionValue(), idBytes);
    EmbeddedFonts = EmbedFontsIfProtected;
    state->doc->SetSecurity(&state->security);
  }
  state->doc->Line("%PDF-1.5");
  // Must be the first allocation, because pages and catalog name the tree by the fixed reference
  // "1 0 R". The offset stored here is a placeholder that EndExport replaces.
  state->doc->AllocateObject();  // the pages tree, written at the end
  state_ = std::move(state);
  return true;
}

void TrpPDFExport::BeginPage(TrpReportPage& page, int index) {
  if (!state_) return;
  auto p = std::make_unique<TrpPDFPageState>();
  // PDF units are 1/72 inch; a page 800 pixels wide becomes 600 units.
  p->Geometry.Width = page.Width * 0.75;
  p->Geometry.Height = page.Height * 0.75;
  p->Geometry.MarginX = page.LeftMargin * 0.05;
  p->Geometry.MarginY = page.TopMargin * 0.05;
  // Goes into the content first, so the objects drawn later lie over it.
  if (page.Color != clNone) DrawPageColor(p->Content, page, p->Geometry);
  state_->page = std::move(p);
  state_->pageIndex = index;
}

void TrpPDFExport::WriteObject(TrpComponent& object) {
  if (!state_ || !state_->page) return;
  auto* view = dynamic_cast<TrpView*>(&object);
  if (!view || !(view->Printable || ExportNotPrintable)) return;
  DrawObject(*view);
}

void TrpPDFExport::DrawObject(TrpView& view) {
  TrpPDFPageState& page = *state_->page;
  TrpPDFBox box = TrpPDFBox::Of(view, page.Geometry);
  if (!view.URL.isEmpty()) CreateLink(view, box.X1, box.Y2, box.X2, box.Y1);
  // Text is tried first, and the static_cast relies on DrawsAsPdfText accepting memo views and
  // nothing else. Views that match no vector case, among them check boxes without CheckboxAsShape,
  // end up as images.
  if (DrawsAsPdfText(view, HTMLTags)) {
    DrawPdfText(page, state_->fonts, static_cast<TrpCustomMemoView&>(view), box);
  } else if (auto* line = dynamic_cast<TrpCustomLineView*>(&view)) {
    DrawPdfLine(page.Content, page.Geometry, *line, box);
  } else if (auto* shape = dynamic_cast<TrpShapeView*>(&view)) {
    DrawPdfShape(page.Content, page.Geometry, *shape, box);
  } else if (auto* check = dynamic_cast<TrpCheckBoxView*>(&view); check && CheckboxAsShape) {
    DrawPdfCheckBox(page.Content, page.Geometry, *check);
  } else if (view.Name != QLatin1String("_pagebackground") || Background) {
    DrawPdfRasterised(*state_->doc, page, state_->images, view, box, PrintOptimized);
  }
}

void TrpPDFExport::CreateLink(const TrpView& view, double x1, double y1, double x2, double y2) {
  TrpPDFAnnot a;
  const QString& u = view.URL;
  if (u.startsWith(QLatin1Char('#'))) {
    int page = 0;
    double top = 0;
    // An unknown anchor gives no link at all, and no object number is used up.
    if (!Report || !Report->PreparedPages().AnchorPage(u.mid(1), &page, &top)) return;
    a.PageLink = true;
    a.DestPage = page;
    a.DestY = RoundToInt(state_->page->Geometry.ToPageY(top));
  } else if (u.startsWith(QLatin1Char('@'))) {
    bool ok = false;
    const int number = u.mid(1).toInt(&ok);
    if (!ok) throw Error(QStringLiteral("'%1' is not a valid integer value").arg(u.mid(1)));
    a.PageLink = true;
    // The text counts pages from one, DestPage from zero: "@5" gives 4.
    a.DestPage = number - 1;
    a.DestY = RoundToInt(state_->page->Geometry.ToPageY(0));
  } else {
    a.Address = u;
    a.HexAddress = AddressNeedsHex(u);
  }
  a.Number = state_->doc->AllocateObject();
  a.Rect =
      FormatPdfNumber(x1) + " " + FormatPdfNumber(y1) + " " + FormatPdfNumber(x2) + " " + FormatPdfNumber(y2);
  AppendLine(state_->page->Annots, std::to_string(a.Number) + " 0 R");
  state_->links.push_back(std::move(a));
}

void TrpPDFExport::EndPage(TrpReportPage&, int) {
  if (!state_ || !state_->page) return;
  // Taken out of state_, so objects that arrive before the next BeginPage are ignored.
  std::unique_ptr<TrpPDFPageState> page = std::move(state_->page);
  TrpPDFDocument& doc = *state_->doc;

  const int c = doc.AllocateObject();
  doc.Line(std::to_string(c) + " 0 obj");
  doc.Text("<< ");
  if (Compressed) {
    // /Length counts the bytes as stored, /Length1 those before compression: 5000 bytes deflated
    // to 1200 give /Length 1200 /Length1 5000. The CR LF that StreamBody adds after the data is
    // not counted.
    const std::string z = Deflate(page->Content);
    doc.Line("/Filter /FlateDecode /Length " + std::to_string(z.size()) + " /Length1 " +
             std::to_string(page->Content.size()) + " >>");
    doc.StreamBody(c, z, true);
  } else {
    doc.Line("/Length " + std::to_string(page->Content.size()) + " >>");
    doc.StreamBody(c, page->Content, false);
  }
  page->Content.clear();
  page->Content.shrink_to_fit();

  // Fonts met for the first time get their number here, since the /Font entry below needs it.
  for (const auto& font : state_->fonts.Fonts()) {
    if (font->Numbered) continue;
    font->ObjectNumber = doc.AllocateObject();
    font->Numbered = true;
  }

  const int p = doc.AllocateObject();
  state_->pages.push_back({state_->pageIndex, p, page->Geometry.Height});
  doc.Line(std::to_string(p) + " 0 obj");
  doc.Line("<<");
  doc.Line("/Type /Page");
  doc.Line("/Parent 1 0 R");
  doc.Line("/MediaBox [0 0 " + FormatPdfNumber(page->Geometry.Width) + " " +
           FormatPdfNumber(page->Geometry.Height) + " ]");
  if (!page->Annots.empty()) {
    doc.Line("/Annots [");
    doc.Text(page->Annots);
    doc.Line("]");
  }
  doc.Line("/Resources <<");
  // Lists the document's fonts so far, not just this page's: if page 1 used one font and page 2
  // adds another, page 2 names both.
  std::string fonts = "/Font << ";
  for (const auto& font : state_->fonts.Fonts())
    fonts += font->ResourceName + " " + std::to_string(font->ObjectNumber) + " 0 R ";
  doc.Line(fonts + ">>");
  if (!page->ImageIndexes.empty()) {
    std::string images = "/XObject << ";
    for (int i : page->ImageIndexes)
      images += "/Im" + std::to_string(i) + " " + std::to_string(state_->images.ObjectOf(i)) + " 0 R ";
    doc.Line(images + ">>");
  }
  doc.Line("/ProcSet [/PDF /Text /ImageC ]");
  doc.Line(">>");
  doc.Line("/Contents " + std::to_string(c) + " 0 R");
  doc.Line(">>");
  doc.Line("endobj");
  state_->images.EndPage();
}

// An encrypted string uses a key tied to its object, so object must be the number of the object
// the text is written into.
std::string TrpPDFExport::InfoString(const QString& text, int object) const {
  return state_->encrypted ? state_->security.TextString(text, object) : PlainTextString(text);
}

void TrpPDFExport::EndExport() {
  if (!state_) return;
  // The state goes whatever happens below, so a failed export leaves nothing behind.
  struct Release {
    // A reference to state_ itself, so leaving by return or by exception resets it, and a file not
    // yet closed is closed with its document.
    std::unique_ptr<TrpPDFExportState>& s;
    ~Release() { s.reset(); }
  } release{state_};
  TrpPDFExportState& st = *state_;
  TrpPDFDocument& doc = *st.doc;
  st.page.reset();  // a page that was never ended is not written

  const TrpPDFFontOptions fontOptions{EmbeddedFonts, SubsetFonts, Compressed};
  // A font without a number was met only on a page that never ended, so no written page refers to
  // it.
  for (const auto& font : st.fonts.Fonts())
    if (font->Numbered) WritePdfFont(doc, *font, fontOptions);

  doc.FixObjectOffset(1);
  doc.Line("1 0 obj");
  doc.Line("<<");
  doc.Line("/Type /Pages");
  std::string kids = "/Kids [";
  // Kids follow the order in which the pages ended: page objects 4, 7 and 9 give "/Kids [4 0 R 7 0
  // R 9 0 R ]" and /Count 3.
  for (const TrpPDFPageRecord& p : st.pages) kids += std::to_string(p.Object) + " 0 R ";
  doc.Text(kids);
  doc.Line("]");
  doc.Line("/Count " + std::to_string(st.pages.size()));
  doc.Line(">>");
  doc.Line("endobj");

  const int info = doc.AllocateObject();
  doc.Line(std::to_string(info) + " 0 obj");
  doc.Line("<<");
  doc.Line("/Title " + InfoString(Title, info));
  doc.Line("/Author " + InfoString(Author, info));
  doc.Line("/Subject " + InfoString(Subject, info));
  doc.Line("/Keywords " + InfoString(Keywords, info));
  doc.Line("/Creator " + InfoString(Creator, info));
  doc.Line("/Producer " + InfoString(Producer, info));
  const QString date =
      QStringLiteral("D:") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
  // In an encrypted file the dates are encrypted like the other strings. The plain form holds just
  // a letter, a colon and digits, so it needs no escaping.
  if (st.encrypted) {
    doc.Line("/CreationDate " + InfoString(date, info));
    doc.Line("/ModDate " + InfoString(date, info));
  } else {
    doc.Line("/CreationDate (" + date.toStdString() + ")");
    doc.Line("/ModDate (" + date.toStdString() + ")");
  }
  doc.Line(">>");
  doc.Line("endobj");

  // 0 means no outline was written, and the catalog then gets no /Outlines entry.
  int outline = 0;
  if (Outline && Report) outline = WritePdfOutline(doc, Report->PreparedPages(), st.pages);
  if (!st.links.empty()) WritePdfLinks(doc, st.links, st.pages);

  const int catalog = doc.AllocateObject();
  doc.Line(std::to_string(catalog) + " 0 obj");
  doc.Line("<<");
  doc.Line("/Type /Catalog");
  doc.Line("/Pages 1 0 R");
  doc.Line(Outline ? "/PageMode /UseOutlines" : "/PageMode /UseNone");
  if (outline) doc.Line("/Outlines " + std::to_string(outline) + " 0 R");
  doc.Line("/ViewerPreferences <<");
  if (!Title.isEmpty()) doc.Line("/DisplayDocTitle true");
  if (HideToolbar) doc.Line("/HideToolbar true");
  if (HideMenubar) doc.Line("/HideMenubar true");
  if (HideWindowUI) doc.Line("/HideWindowUI true");
  if (FitWindow) doc.Line("/FitWindow true");
  if (CenterWindow) doc.Line("/CenterWindow true");
  if (!PrintScaling) doc.Line("/PrintScaling /None");
  doc.Line(">>");
  doc.Line(">>");
  doc.Line("endobj");

  doc.Finish(catalog, info, documentId_, st.encrypted ? st.security.EncryptionDictionary() : std::string());
  doc.Close();
  const QString written = st.fileName;
  // Reached only when Close has succeeded, so the file is flushed before another program reads it.
  if (OpenAfterExport) OpenExportedFile(written);
}

}  // namespace talaba
