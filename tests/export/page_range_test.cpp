// The page range text against a page count: which pages it selects, and the texts it refuses.

#include "export/page_range.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "export/memo_step.h"
#include "report/objects.h"

namespace talaba {
namespace {

QString Selected(const QString& text, int pageCount) {
  const TrpPageSelection s = ParsePageNumbers(text, pageCount);
  if (s.Empty()) return "all";
  QStringList pages;
  for (int n = 1; n <= pageCount; ++n)
    if (s.Contains(n)) pages << QString::number(n);
  return pages.join(',');
}

TEST(PageRange, SelectsThePagesOfTheText) {
  struct Case {
    const char* text;
    int pageCount;
    const char* pages;  // "all" when every page is exported
  } cases[] = {
      {"", 5, "all"},
      {"   ", 5, "all"},
      {"1,3,5-12", 20, "1,3,5,6,7,8,9,10,11,12"},
      {"1,3,5-12", 4, "1,3"},
      {"5-", 7, "5,6,7"},
      {"2 , 4", 7, "2,4"},
      {"4-2", 7, "all"},        // a range running backwards adds nothing
      {"4-2,6", 7, "6"},
      {"9", 4, ""},             // beyond the report: nothing at all
      {"0", 4, ""},
      {"3,3", 4, "3"},
      {"1-2000000000", 3, "1,2,3"},
      {"2-3-4", 5, "3,4"},      // the last "-" starts the range
      {"7", 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Selected(c.text, c.pageCount), c.pages) << '"' << c.text << "\" on " << c.pageCount;
}

TEST(PageRange, RefusesNumbersThatAreNotWholeNumbers) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"1,,3", "'' is not a valid integer value"},
      {"-3", "'' is not a valid integer value"},
      {"1a", "'1a' is not a valid integer value"},
      {"1,", "'' is not a valid integer value"},
      {"99999999999", "'99999999999' is not a valid integer value"},
      {"2-x", "'x' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    try {
      ParsePageNumbers(c.text, 10);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), c.message) << c.text;
    }
  }
}

TEST(PageMacros, CopyNameWithoutItsVariableIsEmpty) {
  TrpMemoView memo;
  memo.TotalPages = 12;
  memo.Memo = QStringList{"[copyname#]|[TOTALPAGES#]|[TotalPages#][TOTALPAGES#]", "no macro [PAGE#]"};
  ResolvePageMacros(memo, {});
  EXPECT_EQ(memo.Memo, (QStringList{"|12|1212", "no macro [PAGE#]"}));
  memo.Memo = QStringList{"[COPYNAME#]"};
  ResolvePageMacros(memo, {{"CopyName1", "Copy \\1 $1"}});  // inserted as it stands
  EXPECT_EQ(memo.Memo, QStringList{"Copy \\1 $1"});
}

}  // namespace
}  // namespace talaba
