/*
 * Holds the factory that makes progress objects, with a silent one when none is set.
 */
#include "report/progress.h"

namespace talaba {
namespace {

class SilentProgress : public TrpProgress {
 public:
  void Start(int, const QString&, bool, bool) override {}
  void Step() override {}
  void SetMessage(const QString&) override {}
  bool Cancelled() const override { return false; }
};

// A function-local static exists from its first use, so a factory can be installed even during
// static initialization.
TrpProgressFactory& Factory() {
  static TrpProgressFactory factory;
  return factory;
}

}  // namespace

void SetProgressFactory(TrpProgressFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<TrpProgress> CreateProgress() {
  if (Factory()) return Factory()();
  return std::make_unique<SilentProgress>();
}

}  // namespace talaba
