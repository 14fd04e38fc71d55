// The RTF document written from an export matrix: the exact words for the small cases whose
// text is fixed (sections, cell boundaries, borders, merges, text escaping, page breaks, header
// and footer modes).

#include "export/rtf/rtf_document.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include "export/matrix.h"
#include "report/objects.h"

namespace talaba {
namespace {

// Position and size in pixels, relative to the band when the text is given one.
struct Box {
  double left, top, width, height;
};

// A report page's worth of views for the matrix, as the RTF filter sets it up.
class Document {
 public:
  // The creation time is fixed because it ends up in the \creatim words, which a test compares
  // exactly.
  Document() {
    matrix.MergeTolerance = 0.5;
    matrix.RasterRotatedText = true;
    matrix.FillBackground = true;
    matrix.CropBackground = true;
    matrix.WithProgress = false;
    options.CreationTime = QDateTime(QDate(2026, 12, 20), QTime(9, 5));
    options.Title = "Students";
    options.Author = "Talaba";
  }

  // Ownership of the memo goes to the band or, without one, to views_. The returned reference lets
  // a test set frames or tags, which has to happen before the memo is placed. For a memo without a
  // band it is valid only until PlaceAll, which destroys it.
  TrpMemoView& Text(const Box& b, const QString& text, TrpComponent* band = nullptr) {
    auto memo = std::make_unique<TrpMemoView>();
    memo->Name = "Memo";
    memo->Left = b.left;
    memo->Top = b.top;
    memo->Width = b.width;
    memo->Height = b.height;
    memo->Memo = text.split('\n');
    // Taken before the move, because the unique_ptr is empty afterwards.
    TrpMemoView* raw = memo.get();
    if (band) {
      band->Add(std::move(memo));
    } else {
      views_.push_back(std::move(memo));
    }
    return *raw;
  }

  void Place(TrpView& v) { matrix.PlaceObject(v); }
  // Clearing the list keeps the next page from placing these views a second time.
  void PlaceAll() {
    for (auto& v : views_) matrix.PlaceObject(static_cast<TrpView&>(*v));
    views_.clear();
  }
  // The sizes are 794 by 1123 pixels and the margins 10 mm. In the section words they become 794 *
  // 15.02 = 11926, 1123 * 15.02 = 16867 and 10 * 56.48 = 565 after rounding.
  void EndPage(int index) {
    matrix.MarkPageEnd(TPrinterOrientation::poPortrait, false, 794, 1123, 10, 10, 10, 10, index);
  }

  // Call it once, after the last object is placed and the last page is ended: BuildGrid works on
  // what the matrix holds at that moment, and the writer needs the finished grid.
  QByteArray Write() {
    matrix.BuildGrid();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteRtfDocument(matrix, options, buffer, nullptr);
    return bytes;
  }

  TrpIEMatrix matrix;
  RtfDocumentOptions options;

 private:
  std::vector<std::unique_ptr<TrpComponent>> views_;
};

// Without objects there is no table row at all, yet the page's section words are still written.
TEST(RtfDocument, EmptyReportHasHeaderSectionAndEnd) {
  Document d;
  d.EndPage(0);
  const QByteArray rtf = d.Write();
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\r\n{\\fonttbl"));
  EXPECT_TRUE(rtf.contains("\r\n{\\info{\\title Students}{\\author Talaba}{\\creatim\\yr2026\\mo12\\dy20\\hr09\\min05}}\r\n"));
  EXPECT_TRUE(rtf.endsWith("\\pgwsxn11926\\pghsxn16867\\marglsxn565\\margrsxn565\\margtsxn565\\margbsxn565\r\n}\r\n"));
  EXPECT_FALSE(rtf.contains("\\trowd"));
}

TEST(RtfDocument, WhiteIsColourOneAndTheCellBoundaryFollowsTheBox) {
  Document d;
  d.Text({40, 40, 117.16543 - 40, 20}, "x");
  d.PlaceAll();
  d.EndPage(0);
  const QByteArray rtf = d.Write();
  EXPECT_TRUE(rtf.contains("{\\colortbl;\\red255\\green255\\blue255;"));
  // left base 0 + round(10 mm * 56.48 / 15.05) = 38 pixels; (117.16543 - 38) * 15.05 = 1191
  EXPECT_TRUE(rtf.contains("\\cltxlrtb\\cellx1191")) << rtf.constData();
  // Black is the second colour asked for after white, hence \cf2. \fs counts half points, so 20 is
  // a 10 point font.
  EXPECT_TRUE(rtf.contains("\\ql{\\f0\\fs20\\cf2\\sb"));
  EXPECT_TRUE(rtf.contains(" x\\cell}\\pard\\intbl{\\trowd\\trrh-"));
}

TEST(RtfDocument, TextIsEscapedEncodedAndBrokenIntoLines) {
  Document d;
  d.Text({40, 40, 200, 40}, QString::fromUtf8("{a}\\ é\nоʻ"));
  d.PlaceAll();
  d.EndPage(0);
  const QByteArray rtf = d.Write();
  EXPECT_TRUE(rtf.contains(" \\{a\\}\\\\ \\u233\\'3f\\line\r\n\\u1086\\'3f\\u699\\'3f\\cell}")) << rtf.constData();
}

TEST(RtfDocument, TaggedTextBecomesRunsAndKeepsItsParagraphFormatting) {
  Document d;
  TrpMemoView& m = d.Text({40, 40, 200, 20}, "a<b>b</b>c");
  m.AllowHTMLTags = true;
  TrpMemoView& empty = d.Text({40, 60, 200, 20}, "<b></b>");
  empty.AllowHTMLTags = true;
  d.PlaceAll();
  d.EndPage(0);
  const QByteArray rtf = d.Write();
  // The run colour starts at the cell's fill (none, so white): the text colour comes first.
  EXPECT_TRUE(rtf.contains("\\slmult0 \\cf2 a\\b b\\b0 c\\plain\\cell}")) << rtf.constData();
  // A tagged text ends with "\plain", so even one without characters gets its paragraph
  // formatting, and its tags give no character.
  EXPECT_TRUE(rtf.contains("\\slmult0 \\cf2 \\plain\\cell}")) << rtf.constData();
}

TEST(RtfDocument, FramesWriteTheirSidesTopLeftBottomRight) {
  Document d;
  TrpMemoView& m = d.Text({40, 40, 100, 20}, "x");
  m.Frame.Typ = ftAll;
  m.Frame.SetStyle(TrpFrameStyle::fsDouble);
  m.Frame.SetWidth(2);
  d.PlaceAll();
  d.EndPage(0);
  const QByteArray rtf = d.Write();
  // A width of 2 is written as \brdrw40, 20 for each unit, and the double style as \brdrdb. The
  // four sides share one definition, so only their order can differ.
  const QByteArray side = "\\brdrs\\brdrw40\\brdrcf2\\brdrdb";
  EXPECT_TRUE(rtf.contains("\\clbrdrt" + side + "\\clbrdrl" + side + "\\clbrdrb" + side + "\\clbrdrr" + side +
                           "\\cltxlrtb"))
      << rtf.constData();
}

// The tall box covers 40 to 80 while its neighbours split at 60, so the grid gets two rows. The
// first row opens the merge with \clvmgf and the second continues it with \clvmrg, holding an
// empty cell there.
TEST(RtfDocument, TallObjectIsMergedVertically) {
  Document d;
  d.Text({40, 40, 100, 40}, "tall");
  d.Text({140, 40, 100, 20}, "a");
  d.Text({140, 60, 100, 20}, "b");
  d.PlaceAll();
  d.EndPage(0);
  const QByteArray rtf = d.Write();
  EXPECT_TRUE(rtf.contains("\\clvmgf")) << rtf.constData();
  // the second row: 20 pixels at 14.5 twips (one page) = 290 twips; 290 / 15 = 19
  EXPECT_TRUE(rtf.contains("\\trrh-290\\trgaph15\\clvmrg"));
  EXPECT_TRUE(rtf.contains("{\\fs19\\cell}"));
}

// Three pages give two \sect breaks, since the first page uses the section that the document opens
// with.
TEST(RtfDocument, EachLaterPageStartsASection) {
  Document d;
  for (int page = 0; page < 3; ++page) {
    d.Text({40, 40, 100, 20}, QString("page %1").arg(page + 1));
    d.PlaceAll();
    d.EndPage(page);
  }
  const QByteArray rtf = d.Write();
  EXPECT_EQ(rtf.count("\\pard\\sect\r\n\\pgwsxn11926"), 2) << rtf.constData();
}

TEST(RtfDocument, HeaderFooterModes) {
  // hfText leaves the page header in the body, hfPrint moves it into a \header group, and hfNone
  // drops it. The body text has to survive in each mode.
  struct Case {
    RtfDocumentOptions::Mode mode;
    int headerGroups;   // "{\header " groups
    int headCells;      // cells holding the page header's text, anywhere
  };
  for (const Case c : {Case{RtfDocumentOptions::Mode::hfText, 0, 1}, Case{RtfDocumentOptions::Mode::hfPrint, 1, 1},
                       Case{RtfDocumentOptions::Mode::hfNone, 0, 0}}) {
    Document d;
    d.options.HeaderFooterMode = c.mode;
    TrpPageHeader header;
    header.Height = 30;
    // The matrix learns which band is the page header before that band's text is placed.
    d.matrix.UsePageHeaderBand(&header);
    TrpMasterData data;
    data.Top = 30;
    // These memos belong to their bands and not to views_, so they are placed one by one. BODY
    // lands at 30 + 20 = 50, below the header's 30 pixels.
    d.Place(d.Text({40, 0, 100, 20}, "HEAD", &header));
    d.Place(d.Text({40, 20, 100, 20}, "BODY", &data));
    d.EndPage(0);
    const QByteArray rtf = d.Write();
    EXPECT_EQ(rtf.count("{\\header \r\n"), c.headerGroups);
    EXPECT_EQ(rtf.count(" HEAD\\cell}"), c.headCells);
    EXPECT_EQ(rtf.count(" BODY\\cell}"), 1);
    if (c.headerGroups) {
      // The \header group comes before the \footer group, so finding HEAD ahead of the footer
      // shows that it sits in the header and not in the body.
      EXPECT_LT(rtf.indexOf(" HEAD\\cell}"), rtf.indexOf("{\\footer \r\n"));
    }
  }
}

}  // namespace
}  // namespace talaba
