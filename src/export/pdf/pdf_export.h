/*
 * Declares the filter's settings as public fields that double as Qt properties. The caller runs
 * BeginExport, then for a page BeginPage, WriteObject for its objects and EndPage, and EndExport
 * at the end; what a run gathers sits in state_. Some settings are read while pages are drawn and
 * others not before EndExport, so they should stay unchanged during a run.
 */
#pragma once
// TrpPDFExport: the export filter that writes the report's prepared pages as one PDF file. Each
// page's objects go to the file when the page ends; fonts, the pages tree, the document
// information, the outline, the links and the catalog at the end.

#include <QFlags>
#include <QString>
#include <memory>

#include "export/filter.h"

namespace talaba {

class TrpView;
// Defined in the source file, which keeps the PDF writer classes out of this header. The
// destructor is defined there too, because unique_ptr needs the full type to delete it.
struct TrpPDFExportState;

class TrpPDFExport : public TrpCustomExportFilter {
  Q_OBJECT
 public:
  // Separate bits, so rights combine: ePrint with eCopy is 5.
  enum TrpPDFEncBit { ePrint = 1, eModify = 2, eCopy = 4, eAnnot = 8 };
  Q_DECLARE_FLAGS(TrpPDFEncBits, TrpPDFEncBit)
  Q_FLAG(TrpPDFEncBits)

 private:
  Q_PROPERTY(bool Compressed MEMBER Compressed)
  Q_PROPERTY(bool EmbeddedFonts MEMBER EmbeddedFonts)
  Q_PROPERTY(bool EmbedFontsIfProtected MEMBER EmbedFontsIfProtected)
  Q_PROPERTY(bool SubsetFonts MEMBER SubsetFonts)
  Q_PROPERTY(bool OpenAfterExport MEMBER OpenAfterExport)
  Q_PROPERTY(bool PrintOptimized MEMBER PrintOptimized)
  Q_PROPERTY(bool Outline MEMBER Outline)
  Q_PROPERTY(bool Background MEMBER Background)
  Q_PROPERTY(bool HTMLTags MEMBER HTMLTags)
  Q_PROPERTY(int Quality MEMBER Quality)
  Q_PROPERTY(QString Title MEMBER Title)
  Q_PROPERTY(QString Author MEMBER Author)
  Q_PROPERTY(QString Subject MEMBER Subject)
  Q_PROPERTY(QString Keywords MEMBER Keywords)
  Q_PROPERTY(QString Creator MEMBER Creator)
  Q_PROPERTY(QString Producer MEMBER Producer)
  Q_PROPERTY(QString UserPassword MEMBER UserPassword)
  Q_PROPERTY(QString OwnerPassword MEMBER OwnerPassword)
  Q_PROPERTY(talaba::TrpPDFExport::TrpPDFEncBits ProtectionFlags MEMBER ProtectionFlags)
  Q_PROPERTY(bool HideToolbar MEMBER HideToolbar)
  Q_PROPERTY(bool HideMenubar MEMBER HideMenubar)
  Q_PROPERTY(bool HideWindowUI MEMBER HideWindowUI)
  Q_PROPERTY(bool FitWindow MEMBER FitWindow)
  Q_PROPERTY(bool CenterWindow MEMBER CenterWindow)
  Q_PROPERTY(bool PrintScaling MEMBER PrintScaling)
  Q_PROPERTY(bool CheckboxAsShape MEMBER CheckboxAsShape)

 public:
  explicit TrpPDFExport(QObject* parent = nullptr);
  ~TrpPDFExport() override;

  QString Description() const override;
  int ShowOptionsDialog() override;
  bool BeginExport() override;
  void WriteObject(TrpComponent& object) override;
  void EndExport() override;
  void EndPage(TrpReportPage& page, int index) override;
  void BeginPage(TrpReportPage& page, int index) override;

  // The permission value of the current ProtectionFlags.
  int PermissionValue() const;
  // The document ID of the running (or last) export, 32 lowercase hexadecimal digits.
  const std::string& DocumentId() const { return documentId_; }

  bool Compressed = true;
  // Counts for exports without a password; with one, BeginExport overwrites it with
  // EmbedFontsIfProtected.
  bool EmbeddedFonts = false;
  bool EmbedFontsIfProtected = true;
  bool SubsetFonts = true;
  bool OpenAfterExport = false;
  bool PrintOptimized = false;
  bool Outline = false;
  // Whether the "_pagebackground" object is drawn; the page colour is drawn either way.
  bool Background = false;
  bool HTMLTags = true;
  int Quality = 95;
  QString Title;
  QString Author = QStringLiteral("Talaba");
  QString Subject = QStringLiteral("Talaba PDF export");
  QString Keywords;
  QString Creator;
  QString Producer;
  // A non-empty UserPassword or OwnerPassword turns encryption on; with both empty,
  // ProtectionFlags has no effect on the file.
  QString UserPassword;
  QString OwnerPassword;
  TrpPDFEncBits ProtectionFlags = TrpPDFEncBits(ePrint | eModify | eCopy | eAnnot);
  bool HideToolbar = false;
  bool HideMenubar = false;
  bool HideWindowUI = false;
  bool FitWindow = false;
  bool CenterWindow = false;
  // False writes "/PrintScaling /None" into the viewer preferences; true leaves the entry out.
  bool PrintScaling = false;
  bool CheckboxAsShape = false;

 private:
  void DrawObject(TrpView& view);
  void CreateLink(const TrpView& view, double x1, double y1, double x2, double y2);
  std::string InfoString(const QString& text, int object) const;

  // Null outside a run; the page and object methods test it and return.
  std::unique_ptr<TrpPDFExportState> state_;
  // Kept apart from state_, so DocumentId still answers after EndExport has reset the state.
  std::string documentId_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TrpPDFExport::TrpPDFEncBits)

}  // namespace talaba
