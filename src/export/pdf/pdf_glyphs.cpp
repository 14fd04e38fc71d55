// Turning one line of text into glyph numbers in visual order: bidirectional levels from
// FriBidi, runs of one level and one script, runs reordered for display, each run shaped by
// HarfBuzz. Every new glyph is recorded with the characters of its cluster, so that a ligature
// copies as all of its letters and a reordered line still maps each glyph to its own text.

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

#include "export/pdf/pdf_font.h"

namespace talaba {
namespace {

struct Run {
  int start = 0;   // UTF-16 index
  int length = 0;  // UTF-16 units
  int level = 0;
  hb_script_t script = HB_SCRIPT_COMMON;
};

bool IsNeutralScript(hb_script_t s) {
  return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

std::vector<Run> ItemizeLine(const QString& line, bool rtl) {
  // Code points with the UTF-16 index each starts at.
  std::vector<FriBidiChar> cps;
  std::vector<int> at;
  cps.reserve(line.size());
  at.reserve(line.size() + 1);
  for (int i = 0; i < line.size();) {
    at.push_back(i);
    const char16_t c = line[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < line.size() && QChar::isLowSurrogate(line[i + 1].unicode())) {
      cps.push_back(QChar::surrogateToUcs4(c, line[i + 1].unicode()));
      i += 2;
    } else {
      cps.push_back(c);
      i += 1;
    }
  }
  at.push_back(static_cast<int>(line.size()));
  const auto n = static_cast<FriBidiStrIndex>(cps.size());
  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  std::vector<FriBidiLevel> levels(n);
  fribidi_get_bidi_types(cps.data(), n, types.data());
  fribidi_get_bracket_types(cps.data(), n, types.data(), brackets.data());
  FriBidiParType base = rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()))
    std::fill(levels.begin(), levels.end(), rtl ? 1 : 0);

  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  std::vector<Run> runs;
  for (FriBidiStrIndex i = 0; i < n; ++i) {
    const hb_script_t script = hb_unicode_script(unicode, cps[i]);
    Run* last = runs.empty() ? nullptr : &runs.back();
    const bool sameLevel = last && last->level == levels[i];
    if (sameLevel && (IsNeutralScript(script) || IsNeutralScript(last->script) || script == last->script)) {
      if (IsNeutralScript(last->script)) last->script = script;
      last->length = at[i + 1] - last->start;
      continue;
    }
    runs.push_back({at[i], at[i + 1] - at[i], levels[i], script});
  }
  return runs;
}

// Display order of the runs: from the highest level down to the lowest odd level, every
// sequence of runs at that level or above is reversed.
void ReorderRuns(std::vector<Run>& runs) {
  if (runs.empty()) return;
  int highest = 0, lowestOdd = 255;
  for (const Run& r : runs) {
    highest = std::max(highest, r.level);
    if (r.level % 2) lowestOdd = std::min(lowestOdd, r.level);
  }
  for (int level = highest; level >= lowestOdd; --level) {
    for (size_t i = 0; i < runs.size();) {
      if (runs[i].level < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < runs.size() && runs[j].level >= level) ++j;
      std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
      i = j;
    }
  }
}

}  // namespace

std::vector<std::uint16_t> GlyphsForText(TrpPDFFont& font, const QString& line, bool rtl) {
  std::vector<std::uint16_t> result;
  if (line.isEmpty()) return result;
  std::vector<Run> runs = ItemizeLine(line, rtl);
  ReorderRuns(runs);

  std::vector<TrpPDFShapedGlyph> glyphs;
  std::vector<int> clusters;
  for (const Run& run : runs) {
    glyphs.clear();
    font.Face().Shape(line, run.start, run.length, run.level % 2 != 0, run.script, glyphs);
    // A cluster's characters run from its first character up to the next cluster of the run.
    clusters.clear();
    for (const TrpPDFShapedGlyph& g : glyphs) clusters.push_back(g.Cluster);
    std::sort(clusters.begin(), clusters.end());
    clusters.erase(std::unique(clusters.begin(), clusters.end()), clusters.end());
    for (const TrpPDFShapedGlyph& g : glyphs) {
      const auto next = std::upper_bound(clusters.begin(), clusters.end(), g.Cluster);
      const int end = next == clusters.end() ? run.start + run.length : *next;
      std::u16string chars(reinterpret_cast<const char16_t*>(line.utf16()) + g.Cluster,
                           static_cast<size_t>(std::max(end - g.Cluster, 0)));
      if (chars.empty()) chars.push_back(static_cast<char16_t>(font.Face().Metrics().DefaultChar));
      font.UseGlyph(g.Glyph, g.Advance, chars);
      result.push_back(g.Glyph);
    }
  }
  return result;
}

}  // namespace talaba
