#include "app/application.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>

#include "app/cli_args.h"
#include "app/report_commands.h"
#include "app/startup_probe.h"
#include "core/exception_handler.h"

namespace talaba {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  Guard([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

void ShowExceptionBox(const QString& message) {
  std::fprintf(stderr, "error: %s\n", message.toLocal8Bit().constData());
  std::fflush(stderr);
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return;
  QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Talaba"), message);
}

std::unique_ptr<TTalabaWindows> StartApplication(const QString& db_option) {
  auto windows = std::make_unique<TTalabaWindows>();
  if (!Guard([&] { windows->Form1 = std::make_unique<TForm1>(ResolveDatabase(db_option)); })) return nullptr;
  TForm1& form1 = *windows->Form1;
  windows->Form2 = std::make_unique<TForm2>(form1.DataSource1());
  windows->Form3 = std::make_unique<TForm3>(form1.DataSource1());
  windows->rpDBDataset1 = std::make_unique<TQuerySource>(form1.DataSource1());
  windows->Form4 = std::make_unique<TForm4>(windows->rpDBDataset1.get());
  form1.SetWindows(windows->Form2.get(), windows->Form3.get(), windows->Form4.get());
  form1.Commands = MakeReportCommands(*windows);

  // Closing the main window ends the application; the other windows close with it.
  TTalabaWindows* w = windows.get();
  QObject::connect(&form1, &TForm1::Closed, &form1, [w] {
    w->Form2->hide();
    w->Form3->hide();
    w->Form4->hide();
    QCoreApplication::quit();
  });
  if (StartupProbeWanted()) ArmStartupProbe(*form1.DBGrid1());
  form1.show();
  return windows;
}

int RunApplication(const QStringList& args) {
  QString db;
  const int usage = RunVerb([&] {
    db = TArgs(args, {"--db"}).Value("--db");
    return 0;
  });
  if (usage != 0) return usage;
  SetExceptionHandler(ShowExceptionBox);
  std::unique_ptr<TTalabaWindows> windows = StartApplication(db);
  if (!windows) return 1;
  return QApplication::exec();
}

}  // namespace talaba
