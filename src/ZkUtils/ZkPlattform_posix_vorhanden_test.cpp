// What exists by a name on POSIX: a file, a folder, a link even to nothing;
// not a missing name, nor one below a file.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ZkPlattform.h"

namespace zk {
namespace {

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
