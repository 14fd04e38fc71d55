/*
 * Spreads frame settings over the four side lines, copies and links the component tree, and turns
 * paper millimetres into pixels. Each parent owns its children, while parent_ is a plain pointer
 * back up that Add sets.
 */
#include "report/objects.h"

#include <cmath>

#include "core/units.h"

namespace talaba {

void TrpFrame::SetColor(TColor c) {
  Color = c;
  LeftLine.Color = TopLine.Color = RightLine.Color = BottomLine.Color = c;
}

void TrpFrame::SetStyle(TrpFrameStyle s) {
  Style = s;
  LeftLine.Style = TopLine.Style = RightLine.Style = BottomLine.Style = s;
}

void TrpFrame::SetWidth(double w) {
  Width = w;
  LeftLine.Width = TopLine.Width = RightLine.Width = BottomLine.Width = w;
}

TrpComponent::TrpComponent(const TrpComponent& other)
    : Name(other.Name),
      Left(other.Left),
      Top(other.Top),
      Width(other.Width),
      Height(other.Height),
      Font(other.Font) {}

TrpComponent::~TrpComponent() = default;

// Clone leaves the children out, so each is copied in turn and attached through Add, which keeps
// their order.
std::unique_ptr<TrpComponent> TrpComponent::CloneTree() const {
  std::unique_ptr<TrpComponent> copy = Clone();
  for (const auto& child : objects_) copy->Add(child->CloneTree());
  return copy;
}

TrpComponent* TrpComponent::Add(std::unique_ptr<TrpComponent> child) {
  child->parent_ = this;
  objects_.push_back(std::move(child));
  return objects_.back().get();
}

TrpPage* TrpComponent::Page() {
  for (TrpComponent* c = this; c; c = c->parent_)
    if (auto* page = dynamic_cast<TrpPage*>(c)) return page;
  return nullptr;
}

// A4 portrait gives 793.70 by 1122.52, so 794 by 1123. Call it again after changing the paper
// fields.
void TrpReportPage::UpdateSize() {
  Width = std::nearbyint(PaperWidth * kPixelsPerMm);
  Height = std::nearbyint(PaperHeight * kPixelsPerMm);
}

double TrpReportPage::PrintableWidth() const {
  return Width - (LeftMargin + RightMargin) * kPixelsPerMm;
}

double TrpReportPage::PrintableHeight() const {
  return Height - (TopMargin + BottomMargin) * kPixelsPerMm;
}

}  // namespace talaba
