#pragma once
// Start-up of the application: the main window Form1 (which opens the database), then the record
// editor Form2, the delete confirmation Form3 and the report window Form4, all hidden but Form1.

#include <QApplication>
#include <QStringList>
#include <memory>

#include "app/form1.h"
#include "app/form2.h"
#include "app/form3.h"
#include "app/query_source.h"
#include "report/ui/form4.h"

namespace talaba {

// The application object. An error that escapes an event handler is shown by the
// application-wide handler and the application goes on.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// The windows of one run, destroyed in the reverse order of their creation.
struct TTalabaWindows {
  std::unique_ptr<TForm1> Form1;
  std::unique_ptr<TForm2> Form2;
  std::unique_ptr<TForm3> Form3;
  std::unique_ptr<TQuerySource> rpDBDataset1;
  std::unique_ptr<TForm4> Form4;
};

// Creates the four windows in order and shows Form1. A database that cannot be opened is shown
// by the application-wide handler; then no window exists and the result is empty.
std::unique_ptr<TTalabaWindows> StartApplication(const QString& db_option);

// The handler the running application installs: a message box (and the message on stderr).
// Without a screen (the offscreen platform) nobody could answer a box: the message goes to
// stderr only.
void ShowExceptionBox(const QString& message);

// talaba [--db DB]: starts and runs the event loop until the main window closes.
int RunApplication(const QStringList& args);

}  // namespace talaba
