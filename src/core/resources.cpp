#include "core/resources.h"

#include <QHash>

namespace talaba {
namespace {

struct Entry {
  const char* key;
  const char* text;
};

// One table for the whole program, grouped by the window or writer that uses the texts.
constexpr Entry kTexts[] = {
    // messages shared by the report and the export loop
    {"mbError", "Error"},
    {"ErrorList", "The following error(s) have occured:"},
    {"ProgressWait", "Please wait"},
    {"ProgressRows", "Setting up rows"},
    {"ProgressColumns", "Setting up columns"},
    {"ProgressStyles", "Setting up styles"},
    {"Exporting", "Exporting page %d"},
    {"Cancel", "Cancel"},
    {"NoPrinters", "No printers installed on your system"},
    {"InvalidPrinter", "Printer selected is not valid"},
    {"PreparedReport", "Prepared Report"},
    {"FindText", "Find text"},

    // the page range group, buttons and shared captions of the three export dialogs
    {"1", "OK"},
    {"2", "Cancel"},
    {"3", "All"},
    {"4", "Current page"},
    {"5", "Pages:"},
    {"6", "Page breaks"},
    {"7", "Page range"},
    {"8", "Export settings"},
    {"9", "Enter page numbers and/or page ranges, separated by commas. For example, 1,3,5-12"},

    // the student data set, its grid and the database connection
    {"SDataSetEmpty", "Cannot perform this operation on an empty dataset"},
    {"SDeleteRecordQuestion", "Delete record?"},
    {"SConfirmCaption", "Confirm"},
    {"SFieldReadOnly", "Field '%1' cannot be modified"},
    {"SFieldNotFound", "Field '%1' not found"},
    {"SDataSetClosed", "Cannot perform this operation on a closed dataset"},
    {"SRecordNotFound", "Row cannot be located for updating. Some values may have been changed since it was last read."},
    {"SFileNotFound", "Could not find file '%1'."},
    // report engine: preparing pages and prepared report files
    {"ProgressPreparing", "Preparing page %d"},
    {"PreparedFilter", "Prepared Report (*.tpr)|*.tpr"},

    // PDF
    {"PDFexport", "PDF file"},
    {"8700", "Export to PDF"},
    {"8707", "Adobe PDF file (*.pdf)|*.pdf"},
    {"8708", ".pdf"},
    {"8701", "Compressed"},
    {"8702", "Embedded fonts"},
    {"8703", "Print optimized"},
    {"8704", "Outline"},
    {"8705", "Background"},
    {"8706", "Open after export"},
    {"8962", "Security"},
    {"8964", "Owner password"},
    {"8965", "User password"},
    {"8966", "Print the document"},
    {"8967", "Modify the document"},
    {"8968", "Copy of text and graphics"},
    {"8969", "Add or modify text annotations"},
    {"8971", "Document information"},
    {"8972", "Information"},
    {"8973", "Title"},
    {"8974", "Author"},
    {"8975", "Subject"},
    {"8976", "Keywords"},
    {"8977", "Creator"},
    {"8978", "Producer"},
    {"8979", "Authentification"},
    {"8980", "Permissions"},
    {"8981", "Viewer"},
    {"8982", "Viewer preferences"},
    {"8983", "Hide toolbar"},
    {"8984", "Hide menubar"},
    {"8985", "Hide window user interface"},
    {"8986", "Fit window"},
    {"8987", "Center window"},
    {"8988", "Print scaling"},
    {"107", "Export"},

    // RTF
    {"RTFexport", "RTF file"},
    {"8500", "Export to RTF"},
    {"8501", "Pictures"},
    {"8502", "WYSIWYG"},
    {"8503", "Open after export"},
    {"8504", "RTF file (*.rtf)|*.rtf"},
    {"8505", ".rtf"},
    {"8950", "Continuous"},
    {"8951", "Page Header/Footer"},
    {"8952", "Text"},
    {"8953", "Header/Footer"},
    {"8954", "None"},

    // Excel
    {"XlsOLEexport", "Excel table (OLE)"},
    {"8009", "Excel file (*.xlsx)|*.xlsx"},
    {"8010", ".xlsx"},
    {"8000", "Export to Excel"},
    {"8002", "Pictures"},
    {"8003", "Merge cells"},
    {"8004", "Fast export"},
    {"8005", "WYSIWYG"},
    {"8006", "As text"},
    {"8007", "Background"},
    {"8008", "Open Excel after export"},
    {"9155", "Grid Lines"},
    {"ProgressObjects", "Exporting objects"},
};

const QHash<QString, QString>& Table() {
  static const QHash<QString, QString> table = [] {
    QHash<QString, QString> t;
    for (const Entry& e : kTexts) t.insert(QString::fromLatin1(e.key), QString::fromUtf8(e.text));
    return t;
  }();
  return table;
}

}  // namespace

QString ResourceText(const QString& key) { return Table().value(key, key); }
bool HasResourceText(const QString& key) { return Table().contains(key); }

}  // namespace talaba
