// The peer of `talaba export xlsx`: the students read from the same database and written
// straight into an equivalent sheet with libxlsxwriter in its constant-memory mode: the same
// columns, row heights, merged cells, fonts, alignment, margins and page breaks, every value as
// the text the report shows.
//
//   xlsxwriter_peer DB OUTPUT.xlsx

#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct WorkbookCloser {
  void operator()(lxw_workbook* w) const { workbook_close(w); }
};

// The column widths and row heights that the exporter gives the student report.
constexpr double kColumns[] = {10.5703125, 1.5703125, 12.5703125, 7.85546875, 5.42578125, 2.140625, 1.5703125,
                               4.42578125, 1.5703125, 11.140625,  1.5703125,  12.5703125, 8.7109375};
constexpr double kTextRow = 14.25, kGapRow = 2.75;
constexpr int kRowsPerPage = 92;

lxw_format* TextFormat(lxw_workbook* book, bool bold) {
  lxw_format* f = workbook_add_format(book);
  format_set_font_name(f, "Arial");
  format_set_font_size(f, 11);
  if (bold) format_set_bold(f);
  format_set_align(f, LXW_ALIGN_LEFT);
  format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
  format_set_text_wrap(f);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: xlsxwriter_peer DB OUTPUT.xlsx\n", stderr);
    return 2;
  }
  QCoreApplication app(argc, argv);
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
  db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
  if (!db.open()) return std::fprintf(stderr, "error: %s\n", qPrintable(db.lastError().text())), 1;

  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  std::unique_ptr<lxw_workbook, WorkbookCloser> book(workbook_new_opt(argv[2], &options));
  if (!book) return std::fputs("error: cannot create the workbook\n", stderr), 1;
  lxw_worksheet* sheet = workbook_add_worksheet(book.get(), nullptr);
  lxw_format* plain = TextFormat(book.get(), false);
  lxw_format* bold = TextFormat(book.get(), true);
  for (lxw_col_t c = 0; c < std::size(kColumns); ++c) worksheet_set_column(sheet, c, c, kColumns[c], nullptr);
  worksheet_set_margins(sheet, 0.3611111111111111, 0.3611111111111111, 0.3611111111111111, 0.3611111111111111);

  // The title line and the column captions.
  worksheet_set_row(sheet, 0, kTextRow, nullptr);
  worksheet_write_string(sheet, 0, 3, "Xisobot", plain);
  const QByteArray today = QLocale::c().toString(QDate::currentDate(), QStringLiteral("d MMM yyyy")).toUtf8();
  worksheet_merge_range(sheet, 0, 4, 0, 8, today.constData(), plain);
  worksheet_set_row(sheet, 1, kGapRow, nullptr);
  worksheet_set_row(sheet, 2, kTextRow, nullptr);
  worksheet_write_string(sheet, 2, 0, "ID", bold);
  worksheet_merge_range(sheet, 2, 2, 2, 5, "Familiya/Ism", bold);
  worksheet_merge_range(sheet, 2, 7, 2, 9, "Kurs", bold);
  worksheet_write_string(sheet, 2, 11, "Fakultet", bold);
  worksheet_set_row(sheet, 3, kGapRow, nullptr);

  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (!query.exec(QStringLiteral("select \"ID\", \"Familiya/Ism\", \"Kurs\", \"Fakultet\" from Talaba")))
    return std::fprintf(stderr, "error: %s\n", qPrintable(query.lastError().text())), 1;
  lxw_row_t row = 4;
  while (query.next()) {
    const QByteArray id = query.value(0).toString().toUtf8();
    const QByteArray name = query.value(1).toString().toUtf8();
    const QByteArray kurs = query.value(2).toString().toUtf8();
    const QByteArray fakultet = query.value(3).toString().toUtf8();
    worksheet_set_row(sheet, row, kTextRow, nullptr);
    worksheet_write_string(sheet, row, 0, id.constData(), plain);
    worksheet_merge_range(sheet, row, 2, row, 6, name.constData(), plain);
    worksheet_merge_range(sheet, row, 7, row, 9, kurs.constData(), plain);
    worksheet_merge_range(sheet, row, 11, row, 12, fakultet.constData(), plain);
    worksheet_set_row(sheet, row + 1, kGapRow, nullptr);
    row += 2;
  }
  std::vector<lxw_row_t> breaks;
  for (lxw_row_t r = kRowsPerPage; r < row && breaks.size() < LXW_BREAKS_MAX; r += kRowsPerPage) breaks.push_back(r);
  breaks.push_back(0);
  worksheet_set_h_pagebreaks(sheet, breaks.data());
  if (lxw_error e = workbook_close(book.release()); e != LXW_NO_ERROR)
    return std::fprintf(stderr, "error: %s\n", lxw_strerror(e)), 1;
  return 0;
}
