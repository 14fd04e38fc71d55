#pragma once
// Demo students: realistic Uzbek (Latin script) names, one of the eight faculties, a course from
// 1 to 4; the same sequence for the same seed on every machine.

#include <QString>
#include <cstdint>

#include "db/connection.h"

namespace talaba {

struct TStudent {
  QString Name;  // "Familiya Ism": surname, then given name
  int Kurs = 1;
  QString Fakultet;
};

class TStudentGenerator {
 public:
  explicit TStudentGenerator(std::uint64_t seed) : state_(seed) {}
  TStudent Next();

 private:
  std::uint64_t Random();  // splitmix64: small, fast and the same everywhere
  int Below(int n) { return static_cast<int>(Random() % static_cast<std::uint64_t>(n)); }

  std::uint64_t state_;
};

// Creates the table Talaba when it is missing and adds count generated students in one
// transaction; a failure adds none.
void SeedStudents(TADOConnection& connection, int count, std::uint64_t seed);

}  // namespace talaba
