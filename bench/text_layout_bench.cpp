// The shared text layout as the PDF writer and the export matrix call it for each text object of
// the student report: the whole text laid out for its line height, each line measured again, and
// the line's glyphs for the PDF. Names repeat as they do in a seeded table (a few thousand
// distinct ones), so the shaping cache is hit as in a real export.
//
//   build-bench/bench/text_layout_bench

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QRect>

#include "text/draw_text.h"
#include "text/shaping.h"

namespace talaba {
namespace {

// 4,096 texts like the report's cells: names of two words, courses, faculties, ids.
const QStringList& Texts() {
  static const QStringList texts = [] {
    const QStringList surnames{"Qodirova", "Joʻrayev", "Tursunova", "Karimov", "Rahimova", "Yusupov",
                               "Sobirov", "Ergasheva", "Toshmatov", "Nazarova", "Xolmatov", "Gʻaniyev"};
    const QStringList names{"Sitora", "Oʻktam", "Nilufar", "Jasur", "Dilnoza", "Bekzod", "Madina",
                            "Sardor", "Gulnora", "Otabek", "Shahlo", "Rustam"};
    const QStringList faculties{"Filologiya", "Jismoniy ma'daniyat", "Matematika", "Fizika", "Tarix",
                                "Iqtisodiyot", "Kimyo", "Biologiya"};
    QStringList t;
    for (int i = 0; i < 1024; ++i) {
      t << surnames[i % 12] + u' ' + names[(i / 12) % 12] + (i >= 144 ? QString::number(i / 144) : QString());
      t << QString::number(1 + i % 4);
      t << faculties[i % 8];
      t << QString::number(i * 97 + 1);
    }
    return t;
  }();
  return texts;
}

TFont ReportFont() {
  TFont f;
  f.Name = QStringLiteral("Arial");
  f.Height = -15;
  f.Size = 11;
  return f;
}

// What the PDF writer does for one text object.
double LayOutLikeThePdfWriter(TrpDrawText& layout, const TFont& font, const QString& text) {
  layout.UseFont(font);
  layout.UseTextOptions(true, false, false, false, true, true, 0);
  layout.UseSpacing(0, 0, 2);
  const QRect box(90, 200, 196, 17);
  layout.UseBox(box, box, 1, 1, 1);
  layout.UseLines(QStringList{text});
  double sum = layout.LayoutLineHeight();
  const QStringList lines = layout.LayoutLines().split(QStringLiteral("\r\n"));
  layout.UseSpacing(0, 0, 2);
  for (const QString& line : lines) {
    layout.UseLines(QStringList{line});
    sum += layout.LayoutTextWidth();
    sum += double(GlyphsForPdf(font, line, false).size());
  }
  return sum;
}

void BM_PdfTextObject(benchmark::State& state) {
  const QStringList& texts = Texts();
  const TFont font = ReportFont();
  TrpLayoutLock lock;
  TrpDrawText& layout = TrpDrawText::Shared();
  qsizetype i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LayOutLikeThePdfWriter(layout, font, texts[i]));
    i = (i + 1) % texts.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_LayoutText(benchmark::State& state) {
  const QStringList& texts = Texts();
  LayoutOptions options;
  options.font = ReportFont();
  options.width = 196;
  qsizetype i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LayoutText(QStringList{texts[i]}, options).lines.size());
    i = (i + 1) % texts.size();
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PdfTextObject);
BENCHMARK(BM_LayoutText);

}  // namespace
}  // namespace talaba
