/*
 * Stores prepared pages as a compressed, checksummed binary file and reads them back. Body
 * flattens the pages into records and WritePreparedPages packs them behind a fixed header.
 * ReadPreparedPages checks that header before it unpacks anything, then ParseBody rebuilds the
 * tables and tests their references against what it has already read. The data carries no field
 * tags, so Body and WriteOutline must write in exactly the order in which ParseBody and
 * ReadOutline read. Faults in the body travel as Damaged and leave as an Error that names the
 * file.
 */
#include "report/prepared_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cmath>
#include <cstring>
#include <zlib.h>

#include "core/error.h"
#include "report/template_reader.h"
#include "report/template_writer.h"

namespace talaba {
namespace {

// "\x89TPR\r\n\x1a\n": a binary signature that text-mode transfers visibly damage.
constexpr char kMagic[8] = {'\x89', 'T', 'P', 'R', '\r', '\n', '\x1a', '\n'};
// The reader accepts this number only, so a change to the record layout needs a new one.
constexpr quint32 kVersion = 1;
// 36 bytes: signature, version, flags, packed size, unpacked size and checksum.
constexpr int kHeaderSize = 8 + 4 + 4 + 8 + 8 + 4;
// Bounds the recursion of ReadOutline, so that a damaged file cannot exhaust the stack.
constexpr int kMaxOutlineDepth = 256;

// Thrown while parsing, where only the fault matters; ReadPreparedBody catches it and adds the
// file name.
struct Damaged {
  QString fault;
};

// Appends values lowest byte first by shifting, so the file is the same whatever the machine's
// byte order: 0x01020304 becomes 04 03 02 01.
class Out {
 public:
  void U32(quint32 v) {
    for (int i = 0; i < 4; ++i) bytes_.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  void U64(quint64 v) {
    for (int i = 0; i < 8; ++i) bytes_.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  void I32(qint32 v) { U32(static_cast<quint32>(v)); }
  // The bits are copied through an integer, which keeps the exact value and gives it the same byte
  // order as the other fields.
  void F64(double v) {
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    U64(bits);
  }
  void Bytes(const QByteArray& b) {
    U32(static_cast<quint32>(b.size()));
    bytes_.append(b);
  }
  // The length counts UTF-16 units, not bytes: a text of 3 units takes 4 + 6 = 10 bytes.
  void Text(const QString& s) {
    U32(static_cast<quint32>(s.size()));
    for (const QChar ch : s) {
      bytes_.append(static_cast<char>(ch.unicode() & 0xFF));
      bytes_.append(static_cast<char>(ch.unicode() >> 8));
    }
  }
  QByteArray& Data() { return bytes_; }

 private:
  QByteArray bytes_;
};

// Reads what Out wrote, checking the remaining length before each access. It keeps a reference to
// the bytes, so the array must outlive it.
class In {
 public:
  explicit In(const QByteArray& b) : data_(b) {}

  quint64 Raw(int n) {
    Need(n);
    quint64 v = 0;
    // The cast to unsigned char matters: a byte of 0x80 or more could otherwise be sign-extended
    // and set all the higher bits.
    for (int i = 0; i < n; ++i) v |= quint64(static_cast<unsigned char>(data_[pos_ + i])) << (8 * i);
    pos_ += n;
    return v;
  }
  quint32 U32() { return static_cast<quint32>(Raw(4)); }
  qint32 I32() { return static_cast<qint32>(U32()); }
  double F64() {
    const quint64 bits = Raw(8);
    double v;
    std::memcpy(&v, &bits, 8);
    // Infinities are refused as well, so no later arithmetic on positions meets either.
    if (!std::isfinite(v)) throw Damaged{QStringLiteral("a position is not a number")};
    return v;
  }
  // A count of records of the given size that the rest of the data can hold.
  quint32 Count(qsizetype recordSize) {
    const quint32 n = U32();
    // Checked before the caller allocates, so a damaged count cannot ask for huge memory: with 100
    // bytes left and records of 16, at most 6 pass. Dividing instead of multiplying avoids
    // overflow. For records of varying length the caller passes the smallest possible size.
    if (recordSize > 0 && qsizetype(n) > Remaining() / recordSize) throw Damaged{QStringLiteral("a count runs past the end")};
    return n;
  }
  QByteArray Bytes() {
    const quint32 n = Count(1);
    const QByteArray b = data_.mid(pos_, n);
    pos_ += n;
    return b;
  }
  QString Text() {
    const quint32 n = Count(2);
    QString s(n, Qt::Uninitialized);
    for (quint32 i = 0; i < n; ++i) {
      const auto lo = static_cast<unsigned char>(data_[pos_ + 2 * i]);
      const auto hi = static_cast<unsigned char>(data_[pos_ + 2 * i + 1]);
      s[i] = QChar(static_cast<char16_t>(lo | (hi << 8)));
    }
    pos_ += 2 * qsizetype(n);
    return s;
  }
  qsizetype Remaining() const { return data_.size() - pos_; }

 private:
  void Need(qsizetype n) const {
    if (Remaining() < n) throw Damaged{QStringLiteral("it ends too early")};
  }
  const QByteArray& data_;
  qsizetype pos_ = 0;
};

// Writes a node before its children, with their number in between, so that ReadOutline can rebuild
// the tree by the same recursion.
void WriteOutline(Out& out, const TrpOutlineNode& node) {
  out.Text(node.Text);
  out.I32(node.Page);
  out.F64(node.Top);
  out.U32(static_cast<quint32>(node.Children.size()));
  for (const TrpOutlineNode& child : node.Children) WriteOutline(out, child);
}

void ReadOutline(In& in, TrpOutlineNode& node, int depth, int pageCount) {
  if (depth > kMaxOutlineDepth) throw Damaged{QStringLiteral("the outline nests too deeply")};
  node.Text = in.Text();
  node.Page = in.I32();
  node.Top = in.F64();
  // Depth 0 is the root, which only holds the entries and points to no page, so its page number is
  // not tested.
  if (depth > 0 && (node.Page < 0 || node.Page >= pageCount))
    throw Damaged{QStringLiteral("an outline entry points to a page that does not exist")};
  // 20 bytes is the smallest node: an empty text, page, top and child count.
  const quint32 n = in.Count(4 + 4 + 8 + 4);
  node.Children.resize(n);
  for (TrpOutlineNode& child : node.Children) ReadOutline(in, child, depth + 1, pageCount);
}

QByteArray Body(const TrpCompactPages& pages) {
  Out out;
  out.U32(static_cast<quint32>(pages.Looks().size()));
  // Each look is stored as its whole template; the reader builds the prototypes from it again.
  for (const auto& looks : pages.Looks()) out.Bytes(WriteTemplate(*looks->Template));
  out.U32(static_cast<quint32>(pages.PageCount()));
  for (int i = 0; i < pages.PageCount(); ++i) {
    const TrpCompactPages::PageRec& p = pages.Pages()[i];
    out.U32(p.looks);
    out.U32(p.proto);
    out.U32(p.bandCount);
    out.Text(p.texts);
  }
  // The bands of the pages follow one another, so the last page tells the total: first band 10
  // with 3 bands makes 13. The first indexes themselves are not written, as ParseBody recovers
  // them by adding up the counts.
  const std::size_t bandCount = pages.PageCount() == 0 ? 0
                                                       : pages.Pages()[pages.PageCount() - 1].firstBand +
                                                             pages.Pages()[pages.PageCount() - 1].bandCount;
  std::size_t objectCount = 0;
  for (std::size_t b = 0; b < bandCount; ++b) objectCount += pages.Bands()[b].objectCount;
  out.U32(static_cast<quint32>(bandCount));
  for (std::size_t b = 0; b < bandCount; ++b) {
    const TrpCompactPages::BandRec& r = pages.Bands()[b];
    out.U32(r.proto);
    out.U32(r.objectCount);
    out.F64(r.top);
    out.F64(r.height);
  }
  out.U32(static_cast<quint32>(objectCount));
  for (std::size_t o = 0; o < objectCount; ++o) {
    const TrpCompactPages::ObjectRec& r = pages.Objects()[o];
    out.U32(r.proto);
    out.U32(r.textStart);
    out.U32(r.textLength);
    out.U32(r.flags);
  }
  WriteOutline(out, pages.Outline());
  out.U32(static_cast<quint32>(pages.Anchors().size()));
  for (const TrpAnchor& a : pages.Anchors()) {
    out.Text(a.Name);
    out.I32(a.Page);
    out.F64(a.Top);
  }
  out.I32(pages.CurrentPage);
  return std::move(out.Data());
}

// Rebuilds the tables in file order: looks, pages, bands, objects, outline, anchors. Pages come
// first because they say which look the prototype numbers of their bands and objects refer to.
std::unique_ptr<TrpCompactPages> ParseBody(const QByteArray& body, const QString& name) {
  In in(body);
  std::vector<std::shared_ptr<const TrpLooks>> looks(in.Count(4));
  for (auto& l : looks) {
    const QByteArray xml = in.Bytes();
    try {
      l = std::make_shared<const TrpLooks>(std::shared_ptr<const TrpTemplate>(ReadTemplate(xml, name)));
    } catch (const Error& e) {
      // Turned into Damaged so that a bad template is reported like any other fault in the body,
      // with the template reader's message kept.
      throw Damaged{QStringLiteral("its template cannot be read (%1)").arg(e.message())};
    }
  }
  std::vector<TrpCompactPages::PageRec> pages(in.Count(4 + 4 + 4 + 4));
  quint64 bandsSoFar = 0;
  for (auto& p : pages) {
    p.looks = in.U32();
    p.proto = in.U32();
    p.bandCount = in.U32();
    p.texts = in.Text();
    // The order of the tests matters: the look's index must be proven before it is used to reach
    // the prototypes, and the prototype's index before its type is asked.
    if (p.looks >= looks.size() || p.proto >= looks[p.looks]->Prototypes.size() ||
        !As<TrpReportPage>(looks[p.looks]->Prototypes[p.proto]))
      throw Damaged{QStringLiteral("a page refers to a template page that does not exist")};
    // A running total: pages with 2, 0 and 3 bands start at 0, 2 and 2. The sum has 64 bits, so
    // passing the 32-bit limit is noticed instead of wrapping round.
    p.firstBand = static_cast<quint32>(bandsSoFar);
    bandsSoFar += p.bandCount;
    if (bandsSoFar > 0xFFFFFFFFu) throw Damaged{QStringLiteral("too many bands")};
  }
  std::vector<TrpCompactPages::BandRec> bands(in.Count(4 + 4 + 8 + 8));
  // The loops below index the bands by the pages' counts, so a mismatch would run past the end or
  // leave bands without a page.
  if (bands.size() != bandsSoFar) throw Damaged{QStringLiteral("the pages and bands do not agree")};
  quint64 objectsSoFar = 0;
  std::size_t b = 0;
  for (const auto& p : pages) {
    const TrpLooks& l = *looks[p.looks];
    for (quint32 k = 0; k < p.bandCount; ++k, ++b) {
      TrpCompactPages::BandRec& r = bands[b];
      r.proto = in.U32();
      r.objectCount = in.U32();
      r.top = in.F64();
      r.height = in.F64();
      // kNullBand marks a band without a prototype and is let through; other numbers must name a
      // band of this page's look.
      if (r.proto != TrpCompactPages::kNullBand && (r.proto >= l.Prototypes.size() || !As<TrpBand>(l.Prototypes[r.proto])))
        throw Damaged{QStringLiteral("a band refers to a template band that does not exist")};
      r.firstObject = static_cast<quint32>(objectsSoFar);
      objectsSoFar += r.objectCount;
      if (objectsSoFar > 0xFFFFFFFFu) throw Damaged{QStringLiteral("too many objects")};
    }
  }
  std::vector<TrpCompactPages::ObjectRec> objects(in.Count(16));
  // As with the bands, the totals must agree before the nested loops walk the objects.
  if (objects.size() != objectsSoFar) throw Damaged{QStringLiteral("the bands and objects do not agree")};
  b = 0;
  std::size_t o = 0;
  for (const auto& p : pages) {
    const TrpLooks& l = *looks[p.looks];
    for (quint32 k = 0; k < p.bandCount; ++k, ++b) {
      for (quint32 j = 0; j < bands[b].objectCount; ++j, ++o) {
        TrpCompactPages::ObjectRec& r = objects[o];
        r.proto = in.U32();
        r.textStart = in.U32();
        r.textLength = in.U32();
        r.flags = in.U32();
        if (r.proto >= l.Prototypes.size() || !As<TrpView>(l.Prototypes[r.proto]))
          throw Damaged{QStringLiteral("an object refers to a template object that does not exist")};
        // Start and length are added in 64 bits, since 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32
        // bits and pass. Only text objects may carry text, and with kNoText the length is not
        // looked at.
        if (r.textStart != TrpCompactPages::kNoText &&
            (quint64(r.textStart) + r.textLength > quint64(p.texts.size()) || !As<TrpCustomMemoView>(l.Prototypes[r.proto])))
          throw Damaged{QStringLiteral("an object's text lies outside its page")};
      }
    }
  }
  auto result = std::make_unique<TrpCompactPages>();
  // Taken now because the pages are moved away at the end, while the outline and anchors still
  // need the count.
  const int pageCount = static_cast<int>(pages.size());
  ReadOutline(in, result->Outline(), 0, pageCount);
  const quint32 anchors = in.Count(4 + 4 + 8);
  for (quint32 i = 0; i < anchors; ++i) {
    TrpAnchor a;
    a.Name = in.Text();
    a.Page = in.I32();
    a.Top = in.F64();
    if (a.Page < 0 || a.Page >= pageCount) throw Damaged{QStringLiteral("an anchor points to a page that does not exist")};
    result->AddAnchor(std::move(a));
  }
  result->CurrentPage = in.I32();
  // Leftover bytes mean that some count was wrong even though each field could be read.
  if (in.Remaining() != 0) throw Damaged{QStringLiteral("it holds more data than its pages")};
  result->Assign(std::move(looks), std::move(pages), std::move(bands), std::move(objects));
  return result;
}

// Both values are filled in by one call of arg, so a file name that contains %2 is not mistaken
// for a place marker.
Error DamagedError(const QString& name, const QString& fault) {
  return Error(QStringLiteral("The prepared report %1 cannot be read: %2").arg(QDir::toNativeSeparators(name), fault));
}

}  // namespace

QByteArray WritePreparedPages(const TrpCompactPages& pages) {
  const QByteArray body = Body(pages);
  // The worst case for this length, so the output always fits; compress2 then replaces the value
  // with the real size and the array is cut to it. Level 1 is zlib's fastest.
  uLongf packedSize = compressBound(static_cast<uLong>(body.size()));
  QByteArray packed(static_cast<qsizetype>(packedSize), Qt::Uninitialized);
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(body.constData()),
                static_cast<uLong>(body.size()), 1) != Z_OK)
    throw Error(QStringLiteral("The prepared report could not be compressed"));
  packed.resize(static_cast<qsizetype>(packedSize));
  Out out;
  out.Data().append(kMagic, 8);
  out.U32(kVersion);
  out.U32(1);  // the body is zlib-compressed
  out.U64(static_cast<quint64>(packed.size()));
  out.U64(static_cast<quint64>(body.size()));
  // Taken over the packed bytes, so the reader can find damage before it unpacks them.
  out.U32(static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(packed.constData()), static_cast<uInt>(packed.size()))));
  out.Data().append(packed);
  return std::move(out.Data());
}

std::unique_ptr<TrpCompactPages> ReadPreparedBody(const QByteArray& body, const QString& name) {
  try {
    return ParseBody(body, name);
  } catch (const Damaged& d) {
    throw DamagedError(name, QStringLiteral("the file is damaged (%1)").arg(d.fault));
  }
}

std::unique_ptr<TrpCompactPages> ReadPreparedPages(const QByteArray& file, const QString& name) {
  // Compared first, so that a file of another kind is reported as such and not as truncated or
  // damaged.
  if (file.size() < 8 || std::memcmp(file.constData(), kMagic, 8) != 0)
    throw DamagedError(name, QStringLiteral("it is not a prepared report file"));
  if (file.size() < kHeaderSize) throw DamagedError(name, QStringLiteral("the file is truncated"));
  // The length is already checked, so these reads cannot throw Damaged, which nothing here would
  // catch.
  In header(file);
  header.Raw(8);
  const quint32 version = header.U32();
  const quint32 flags = header.U32();
  const quint64 packedSize = header.Raw(8);
  const quint64 rawSize = header.Raw(8);
  const quint32 crc = header.U32();
  if (version != kVersion)
    throw DamagedError(name, QStringLiteral("it has the format version %1; this program reads version %2").arg(version).arg(kVersion));
  if (flags != 1) throw DamagedError(name, QStringLiteral("the file is damaged (unknown flags)"));
  // The packed size must match the rest of the file exactly; the two tests tell a cut-off file
  // from one with something appended.
  const quint64 available = static_cast<quint64>(file.size() - kHeaderSize);
  if (packedSize > available) throw DamagedError(name, QStringLiteral("the file is truncated"));
  if (packedSize < available) throw DamagedError(name, QStringLiteral("the file is damaged (data after its end)"));
  const auto* packed = reinterpret_cast<const Bytef*>(file.constData() + kHeaderSize);
  if (crc32(0, packed, static_cast<uInt>(packedSize)) != crc)
    throw DamagedError(name, QStringLiteral("the file is damaged (checksum mismatch)"));
  // zlib expands at most about 1032 times; a larger claim is a damaged header.
  if (rawSize > packedSize * 1032 + 1024 || rawSize > 0x7FFFFFFFull)
    throw DamagedError(name, QStringLiteral("the file is damaged (impossible size)"));
  // Allocated only after the claimed size has passed the limits above; 1000 packed bytes may claim
  // at most 1,033,024.
  QByteArray body(static_cast<qsizetype>(rawSize), Qt::Uninitialized);
  uLongf bodySize = static_cast<uLongf>(rawSize);
  // Success alone is not enough: a stream that ends early also returns Z_OK and would leave the
  // tail of the array uninitialized.
  if (uncompress(reinterpret_cast<Bytef*>(body.data()), &bodySize, packed, static_cast<uLong>(packedSize)) != Z_OK ||
      bodySize != rawSize)
    throw DamagedError(name, QStringLiteral("the file is damaged (its data cannot be unpacked)"));
  return ReadPreparedBody(body, name);
}

void SavePreparedPages(const TrpPreparedPages& pages, const QString& fileName) {
  // Only the compact form has the tables that Body writes; other kinds of prepared pages are
  // refused before the file is touched.
  const auto* compact = dynamic_cast<const TrpCompactPages*>(&pages);
  if (!compact) throw Error(QStringLiteral("These prepared pages cannot be saved"));
  const QByteArray data = WritePreparedPages(*compact);
  // QSaveFile writes to a temporary file and replaces the target on commit, so a failed open or
  // write leaves an existing report as it was.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
    throw Error(QStringLiteral("Cannot write the prepared report %1: %2")
                    .arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

std::unique_ptr<TrpCompactPages> LoadPreparedPages(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw Error(QStringLiteral("Cannot open the prepared report %1: %2")
                    .arg(QDir::toNativeSeparators(fileName), file.errorString()));
  return ReadPreparedPages(file.readAll(), fileName);
}

}  // namespace talaba
