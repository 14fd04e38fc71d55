/*
 * Writes the bookmark tree and the link annotations as PDF objects. Build copies the prepared
 * outline into Node objects and predicts their object numbers, because a bookmark refers to
 * siblings and children that are written after it. WriteNode then allocates in the same order,
 * parent before children, so no other object may be allocated between the prediction and the last
 * bookmark. Links instead use numbers reserved earlier.
 */
#include "export/pdf/pdf_outline.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/units.h"
#include "export/pdf/pdf_document.h"
#include "export/pdf/pdf_primitives.h"
#include "export/pdf/pdf_security.h"
#include "report/prepared_pages.h"

namespace talaba {
namespace {

// The plain pointers stay valid while kids grows, since each node has its own heap allocation. The
// field children counts direct children, descendants the whole subtree.
struct Node {
  int number = 0;
  int page = -1;
  double top = 0;
  int descendants = 0;
  int children = 0;
  QString title;
  Node* parent = nullptr;
  Node* prev = nullptr;
  Node* next = nullptr;
  std::vector<std::unique_ptr<Node>> kids;  // owns the children; first and last are its ends
};

std::string Ref(int n) { return std::to_string(n) + " 0 R"; }

// The parameter a is the last number given out. With the root at 10, a first item with two
// children gets 11, the children 12 and 13, and the next item 14.
void Build(Node& parent, int a, TrpPreparedPages& prepared, const std::vector<TrpPDFPageRecord>& pages) {
  Node* prev = nullptr;
  const int count = prepared.OutlineCount();
  for (int i = 0; i < count; ++i) {
    QString text;
    int page = 0;
    double top = 0;
    prepared.OutlineItem(i, &text, &page, &top);
    // A skipped item uses up no number and leaves prev alone, so its neighbours link directly to
    // each other.
    if (PageObjectOf(pages, page) == 0) continue;
    auto node = std::make_unique<Node>();
    node->title = text;
    node->page = page;
    node->top = top;
    node->prev = prev;
    node->number = a + 1;
    node->parent = &parent;
    if (prev) prev->next = node.get();
    Node* n = node.get();
    parent.kids.push_back(std::move(node));
    // The walk has one current level, so each step down needs its step up before the next
    // OutlineItem of this loop.
    prepared.OutlineDown(i);
    Build(*n, a + 1, prepared, pages);
    prepared.OutlineUp();
    parent.children += 1;
    parent.descendants += n->descendants + 1;
    prev = n;
    a += n->descendants + 1;
  }
}

// The record of a written page (records are in page order), or none.
const TrpPDFPageRecord* RecordOf(const std::vector<TrpPDFPageRecord>& pages, int index) {
  const auto it = std::lower_bound(pages.begin(), pages.end(), index,
                                   [](const TrpPDFPageRecord& p, int i) { return p.Index < i; });
  return it != pages.end() && it->Index == index ? &*it : nullptr;
}

double PageHeightOf(const std::vector<TrpPDFPageRecord>& pages, int index) {
  const TrpPDFPageRecord* record = RecordOf(pages, index);
  return record ? record->Height : 0;
}

void WriteNode(TrpPDFDocument& doc, const Node& x, const std::vector<TrpPDFPageRecord>& pages) {
  // This must equal x.number, which the other nodes' references already use.
  const int number = doc.AllocateObject();
  doc.Line(std::to_string(number) + " 0 obj");
  doc.Line("<<");
  const std::string title =
      doc.Security() ? doc.Security()->TextString(x.title, number) : PlainTextString(x.title);
  doc.Line("/Title " + title);
  doc.Line("/Parent " + Ref(x.parent->number));
  if (x.prev) doc.Line("/Prev " + Ref(x.prev->number));
  if (x.next) doc.Line("/Next " + Ref(x.next->number));
  if (!x.kids.empty()) {
    doc.Line("/First " + Ref(x.kids.front()->number));
    doc.Line("/Last " + Ref(x.kids.back()->number));
    doc.Line("/Count " + std::to_string(x.children));
  }
  // Pixels from the top become points from the bottom: on a page 842 high, top 200 gives 842 - 150
  // = 692. The final 0 in the destination keeps the reader's zoom.
  const int yd = RoundToInt(PageHeightOf(pages, x.page) - x.top * 0.75);
  doc.Line("/Dest [" + Ref(PageObjectOf(pages, x.page)) + " /XYZ 0 " + std::to_string(yd) + " 0]");
  doc.Line(">>");
  doc.Line("endobj");
  for (const auto& kid : x.kids) WriteNode(doc, *kid, pages);
}

}  // namespace

bool AddressNeedsHex(const QString& address) {
  int depth = 0;
  for (QChar c : address) {
    if (c.unicode() < 32 || c.unicode() > 126) return true;
    if (c == QLatin1Char('(')) ++depth;
    // A closing parenthesis before its opening one fails at once, so ")(" needs hex although its
    // counts match.
    if (c == QLatin1Char(')') && --depth < 0) return true;
  }
  return depth != 0;
}

std::string AddressText(const QString& address) {
  if (AddressNeedsHex(address)) return "<" + HexUtf16(address) + ">";
  return "(" + address.toStdString() + ")";
}

int PageObjectOf(const std::vector<TrpPDFPageRecord>& pages, int index) {
  const TrpPDFPageRecord* record = RecordOf(pages, index);
  return record ? record->Object : 0;
}

int WritePdfOutline(TrpPDFDocument& doc, TrpPreparedPages& prepared,
                    const std::vector<TrpPDFPageRecord>& pages) {
  Node root;
  prepared.OutlineRoot();
  // The root takes the next free number, the one AllocateObject is expected to return below.
  root.number = doc.ObjectCount() + 1;
  Build(root, root.number, prepared, pages);
  prepared.OutlineRoot();
  // Nothing has been allocated yet, so leaving here wastes no number; going on would call front()
  // on an empty list.
  if (root.descendants == 0) return 0;
  const int o = doc.AllocateObject();
  doc.Line(std::to_string(o) + " 0 obj");
  doc.Line("<<");
  doc.Line("/Type /Outlines");
  doc.Line("/Count " + std::to_string(root.children));
  doc.Line("/First " + Ref(root.kids.front()->number));
  doc.Line("/Last " + Ref(root.kids.back()->number));
  doc.Line(">>");
  doc.Line("endobj");
  for (const auto& kid : root.kids) WriteNode(doc, *kid, pages);
  return o;
}

void WritePdfLinks(TrpPDFDocument& doc, const std::vector<TrpPDFAnnot>& links,
                   const std::vector<TrpPDFPageRecord>& pages) {
  for (const TrpPDFAnnot& a : links) {
    // The page's annotation list already names this number, so the object is written under it and
    // no new one is allocated.
    doc.FixObjectOffset(a.Number);
    doc.Line(std::to_string(a.Number) + " 0 obj");
    doc.Line("<<");
    doc.Line("/Type /Annot");
    doc.Line("/Subtype /Link");
    doc.Line("/Rect [" + a.Rect + "]");
    if (!a.PageLink) {
      std::string uri;
      if (doc.Security()) {
        QByteArray bytes;
        // Encryption works on raw bytes, so the hex form becomes two bytes per UTF-16 unit, high
        // byte first: "A" gives 00 41.
        if (a.HexAddress) {
          for (QChar c : a.Address)
            bytes.append(static_cast<char>(c.unicode() >> 8)).append(static_cast<char>(c.unicode() & 0xFF));
        } else {
          bytes = a.Address.toLatin1();
        }
        // Escaping has to follow encryption, because encrypted bytes may themselves be parentheses
        // or backslashes.
        uri = "(" + EscapeLiteral(doc.Security()->Encrypt(a.Number, bytes)).toStdString() + ")";
      } else {
        uri = AddressText(a.Address);
      }
      doc.Line("/BS << /W 0 >>");
      doc.Line("/A <<");
      doc.Line("/URI " + uri);
      doc.Line("/Type /Action");
      doc.Line("/S /URI");
      doc.Line(">>");
    } else {
      doc.Line("/Border [16 16 0]");
      const int page = PageObjectOf(pages, a.DestPage);
      // A link to a page that was not written keeps its object but gets no destination. The nulls
      // leave the reader's horizontal position and zoom unchanged.
      if (page) doc.Line("/Dest [" + Ref(page) + " /XYZ null " + std::to_string(a.DestY) + " null]");
    }
    doc.Line(">>");
    doc.Line("endobj");
  }
}

}  // namespace talaba
