#pragma once
// Progress of long work (preparing, exporting, building a grid). The report engine and the
// export code only see this interface; the GUI installs a factory for the progress window, the
// command line one for a bar on stderr (or none when stderr is not a terminal).

#include <QString>
#include <functional>
#include <memory>

namespace talaba {

class TrpProgress {
 public:
  virtual ~TrpProgress() = default;
  // Clears the cancelled flag, sets the range 0..maximum at 0 and the message, shows or hides
  // the bar and the Cancel button, shows the progress and lets pending events run.
  virtual void Start(int maximum, const QString& message, bool showBar, bool showCancel) = 0;
  // Position plus one while it is at least 0 and below the maximum; lets pending events run.
  virtual void Step() = 0;
  virtual void SetMessage(const QString& message) = 0;
  virtual bool Cancelled() const = 0;
};

using TrpProgressFactory = std::function<std::unique_ptr<TrpProgress>()>;

// The factory in use; the default makes a progress that shows nothing and is never cancelled.
void SetProgressFactory(TrpProgressFactory factory);
std::unique_ptr<TrpProgress> CreateProgress();

}  // namespace talaba
