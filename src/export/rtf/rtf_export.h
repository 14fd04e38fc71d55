#pragma once
// The RTF export filter: places every exported object into the export matrix, page after page,
// and at the end writes the grid as one RTF document: one table row per grid row, one section per
// report page.

#include <memory>

#include "export/filter.h"
#include "export/picture/picture_type.h"

namespace talaba {

class TrpIEMatrix;

class TrpRTFExport : public TrpCustomExportFilter {
  Q_OBJECT
 public:
  enum TrpHeaderFooterMode { hfText, hfPrint, hfNone };
  Q_ENUM(TrpHeaderFooterMode)

 private:
  Q_PROPERTY(talaba::picture_types::TrpPictureType PictureType MEMBER PictureType)
  Q_PROPERTY(bool ExportPageBreaks MEMBER ExportPageBreaks)
  Q_PROPERTY(bool ExportPictures MEMBER ExportPictures)
  Q_PROPERTY(bool OpenAfterExport MEMBER OpenAfterExport)
  Q_PROPERTY(bool Wysiwyg MEMBER Wysiwyg)
  Q_PROPERTY(QString Creator MEMBER Creator)
  Q_PROPERTY(bool SuppressPageHeadersFooters MEMBER SuppressPageHeadersFooters)
  Q_PROPERTY(TrpHeaderFooterMode HeaderFooterMode MEMBER HeaderFooterMode)
  Q_PROPERTY(bool AutoSize MEMBER AutoSize)

 public:
  explicit TrpRTFExport(QObject* parent = nullptr);
  ~TrpRTFExport() override;

  QString Description() const override;
  int ShowOptionsDialog() override;
  bool BeginExport() override;
  void WriteObject(TrpComponent& object) override;
  void EndPage(TrpReportPage& page, int index) override;
  void EndExport() override;

  TrpPictureType PictureType = TrpPictureType::gpPNG;
  bool ExportPageBreaks = true;
  bool ExportPictures = true;
  bool OpenAfterExport = false;
  bool Wysiwyg = true;
  QString Creator = QStringLiteral("Talaba");
  TrpHeaderFooterMode HeaderFooterMode = hfText;
  bool AutoSize = false;

 private:
  void WriteFile();

  std::unique_ptr<TrpIEMatrix> matrix_;
};

}  // namespace talaba
