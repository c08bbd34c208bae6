// The files on POSIX: a read at an offset between reads in order; what exists by a name.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Dateien.h"

namespace zk {
namespace {

TEST(PosixLesedatei, LiestAbVersatzOhneDieReihenfolgeZuStoeren) {
  char name[] = "/tmp/paarzeichen-lesedatei.XXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  std::string inhalt;
  for (int i = 0; i < 70000; ++i) inhalt += static_cast<char>(i * 7 + i / 256);
  ASSERT_EQ(::write(fd, inhalt.data(), inhalt.size()), static_cast<ssize_t>(inhalt.size()));
  ::close(fd);
  {
    auto d = plattform::OeffneZumLesen(Text(name, name + sizeof name - 1));
    uint8_t puf[5000];
    ASSERT_EQ(d->Lies(puf, 1000), 1000u);
    ASSERT_EQ(d->LiesAb(65000, puf, 4000), 4000u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(puf), 4000), inhalt.substr(65000, 4000));
    EXPECT_EQ(d->LiesAb(69000, puf, 5000), 1000u);  // fewer only at the end
    EXPECT_EQ(std::string(reinterpret_cast<char*>(puf), 1000), inhalt.substr(69000));
    EXPECT_EQ(d->LiesAb(80000, puf, 10), 0u);
    std::string rest;
    for (size_t n; (n = d->Lies(puf, sizeof puf)) > 0;) rest.append(reinterpret_cast<char*>(puf), n);
    EXPECT_EQ(rest, inhalt.substr(1000));
  }
  ::unlink(name);
}

// A file, a folder, a link even to nothing; not a missing name, nor one below a file.
TEST(PosixVorhanden, DateiOrdnerVerweis) {
  char ordner[] = "/tmp/paarzeichen-vorhanden.XXXXXX";
  ASSERT_NE(::mkdtemp(ordner), nullptr);
  const std::string o = ordner;
  std::FILE* f = std::fopen((o + "/datei.txt").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  ASSERT_EQ(::mkdir((o + "/ordner").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("nirgends", (o + "/tot").c_str()), 0);
  ASSERT_EQ(::symlink("datei.txt", (o + "/verweis").c_str()), 0);
  const struct {
    std::string name;
    bool da;
  } faelle[] = {
      {o + "/datei.txt", true}, {o + "/ordner", true},     {o + "/ordner/", true},
      {o + "/tot", true},       {o + "/verweis", true},    {o + "/fehlt", false},
      {o + "/datei.txt/x", false}, {"", false},
  };
  for (const auto& fall : faelle)
    EXPECT_EQ(plattform::Vorhanden(AusBytesVerlustfrei(fall.name)), fall.da) << fall.name;
  for (const char* n : {"/datei.txt", "/tot", "/verweis"}) ::unlink((o + n).c_str());
  ::rmdir((o + "/ordner").c_str());
  ::rmdir(ordner);
}

}  // namespace
}  // namespace zk
#endif
