/*
 * Derives the keys of an encrypted PDF and encrypts its strings and streams with them. Compute has
 * to run first: it builds O from both passwords, hashes O with the permissions and document ID
 * into the file key, then builds U from that key. ObjectKey mixes the file key with an object
 * number, and the encrypting methods run RC4 with the result. EncryptionDictionary writes the
 * stored values from which a reader repeats the derivation.
 */
#include "export/pdf/pdf_security.h"

#include <nettle/arcfour.h>
#include <nettle/md5.h>

#include "export/pdf/pdf_primitives.h"

namespace talaba {
namespace {

// The 32-byte padding string of the standard security handler.
constexpr unsigned char kPadding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                        0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                        0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

// "abc" keeps its 3 bytes and takes the first 29 of the padding; an empty password becomes the
// whole padding, and one of 32 bytes or more gets none.
QByteArray Pad(const QByteArray& password) {
  QByteArray padded = password.left(32);
  padded.append(reinterpret_cast<const char*>(kPadding), 32 - padded.size());
  return padded;
}

QByteArray XorKey(const QByteArray& key, int i) {
  QByteArray k = key;
  for (char& c : k) c = static_cast<char>(c ^ i);
  return k;
}

// Source and destination are one buffer, and the cipher state starts afresh, so a second run with
// the same key restores the data.
void Rc4Raw(const QByteArray& key, char* data, size_t size) {
  arcfour_ctx ctx;
  arcfour_set_key(&ctx, key.size(), reinterpret_cast<const uint8_t*>(key.constData()));
  arcfour_crypt(&ctx, size, reinterpret_cast<uint8_t*>(data), reinterpret_cast<const uint8_t*>(data));
}

}  // namespace

// Print and copy alone give -64 + 4 + 16 = -44.
int PermissionValue(bool print, bool modify, bool copy, bool annot) {
  return -64 + 4 * print + 8 * modify + 16 * copy + 32 * annot;
}

QByteArray Md5(const QByteArray& data) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, data.size(), reinterpret_cast<const uint8_t*>(data.constData()));
  QByteArray digest(MD5_DIGEST_SIZE, Qt::Uninitialized);
  md5_digest(&ctx, MD5_DIGEST_SIZE, reinterpret_cast<uint8_t*>(digest.data()));
  return digest;
}

QByteArray Rc4(const QByteArray& key, const QByteArray& data) {
  QByteArray out = data;
  // data() detaches out from the shared bytes, so the caller's data stays as it was.
  Rc4Raw(key, out.data(), out.size());
  return out;
}

void TrpPDFSecurity::Compute(const QByteArray& ownerPassword, const QByteArray& userPassword,
                             int permissionValue, const QByteArray& documentId) {
  permission_ = permissionValue;
  const QByteArray userPadded = Pad(userPassword);

  // O: the owner key (50 extra MD5 rounds), then 20 RC4 passes over the padded user password.
  QByteArray h = Md5(Pad(ownerPassword));
  for (int i = 0; i < 50; ++i) h = Md5(h);
  QByteArray o = Rc4(h, userPadded);
  for (int i = 1; i <= 19; ++i) o = Rc4(XorKey(h, i), o);
  o_ = o;

  // The file key.
  QByteArray input = userPadded + o_;
  // The bytes are hashed lowest first: -44 goes in as D4 FF FF FF.
  const quint32 p = static_cast<quint32>(permission_);
  for (int i = 0; i < 4; ++i) input.append(static_cast<char>((p >> (8 * i)) & 0xFF));
  input.append(documentId);
  QByteArray key = Md5(input);
  for (int i = 0; i < 50; ++i) key = Md5(key);
  fileKey_ = key;

  // U: MD5 of padding and ID, 20 RC4 passes, 16 zero bytes.
  QByteArray u = Md5(QByteArray(reinterpret_cast<const char*>(kPadding), 32) + documentId);
  u = Rc4(fileKey_, u);
  for (int i = 1; i <= 19; ++i) u = Rc4(XorKey(fileKey_, i), u);
  u_ = u + QByteArray(16, '\0');
}

// Object 300 (0x12C) adds 2C 01 00 and two zero bytes to the 16-byte file key, 21 bytes in all.
QByteArray TrpPDFSecurity::ObjectKey(int objectNumber) const {
  QByteArray input = fileKey_;
  input.append(static_cast<char>(objectNumber & 0xFF));
  input.append(static_cast<char>((objectNumber >> 8) & 0xFF));
  input.append(static_cast<char>((objectNumber >> 16) & 0xFF));
  input.append('\0').append('\0');
  return Md5(input);
}

QByteArray TrpPDFSecurity::Encrypt(int objectNumber, const QByteArray& data) const {
  return Rc4(ObjectKey(objectNumber), data);
}

void TrpPDFSecurity::EncryptInPlace(int objectNumber, char* data, size_t size) const {
  Rc4Raw(ObjectKey(objectNumber), data, size);
}

std::string TrpPDFSecurity::TextString(const QString& text, int objectNumber) const {
  // Escaping comes after encryption because the cipher can itself produce parentheses, backslashes
  // or line ends.
  return "(" + EscapeLiteral(Encrypt(objectNumber, Utf16BeWithBom(text))).toStdString() + ")";
}

std::string TrpPDFSecurity::ByteString(const QByteArray& bytes, int objectNumber) const {
  return "(" + EscapeLiteral(Encrypt(objectNumber, bytes)).toStdString() + ")";
}

std::string TrpPDFSecurity::EncryptionDictionary() const {
  std::string s;
  AppendLine(s, "/Encrypt <<");
  AppendLine(s, "/Filter /Standard");
  AppendLine(s, "/V 2");
  AppendLine(s, "/R 3");
  AppendLine(s, "/Length 128");
  // This must be the number hashed into the file key, or a reader derives a different key.
  AppendLine(s, "/P " + std::to_string(permission_));
  AppendLine(s, "/O (" + EscapeLiteral(o_).toStdString() + ")");
  AppendLine(s, "/U (" + EscapeLiteral(u_).toStdString() + ")");
  AppendLine(s, ">>");
  return s;
}

}  // namespace talaba
