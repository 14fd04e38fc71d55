#pragma once
// The standard security handler, revision 3 with 128-bit RC4 keys: the permission value, the O
// and U entries, the document key and the per-object keys, and the encryption of strings and
// streams. MD5 and RC4 come from nettle.

#include <QByteArray>
#include <QString>
#include <array>
#include <string>

namespace talaba {

// -64 + 4 print + 8 modify + 16 copy + 32 annotations; the rights above bit 6 are always granted.
int PermissionValue(bool print, bool modify, bool copy, bool annot);

QByteArray Md5(const QByteArray& data);

class TrpPDFSecurity {
 public:
  // Passwords are the bytes as they are; only their first 32 bytes count. The document ID is
  // its 16 bytes (not the hexadecimal text).
  void Compute(const QByteArray& ownerPassword, const QByteArray& userPassword, int permissionValue,
               const QByteArray& documentId);

  const QByteArray& O() const { return o_; }
  const QByteArray& U() const { return u_; }
  const QByteArray& FileKey() const { return fileKey_; }
  int Permission() const { return permission_; }

  // MD5 over the file key, the three low bytes of the object number and generation 0.
  QByteArray ObjectKey(int objectNumber) const;
  // The bytes RC4-encrypted with the object's key; the length is unchanged.
  QByteArray Encrypt(int objectNumber, const QByteArray& data) const;
  void EncryptInPlace(int objectNumber, char* data, size_t size) const;
  // "(" + escaped RC4 of the UTF-16BE text with its byte order mark + ")".
  std::string TextString(const QString& text, int objectNumber) const;
  // "(" + escaped RC4 of the bytes + ")": a byte string such as a font's registry name.
  std::string ByteString(const QByteArray& bytes, int objectNumber) const;

  // The lines of the trailer's encryption dictionary, each ending with CR LF.
  std::string EncryptionDictionary() const;

 private:
  QByteArray o_, u_, fileKey_;
  int permission_ = -4;
};

// RC4 with a fresh key schedule for every call.
QByteArray Rc4(const QByteArray& key, const QByteArray& data);

}  // namespace talaba
