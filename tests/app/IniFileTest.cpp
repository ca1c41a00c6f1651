/*
 * Checks TIniFile, built from text with FromText or from a file path and read with
 * ReadString(section, key, default). The cases fix the parsing rules: section and key names match
 * case-sensitively, the first occurrence of a key wins, ";" lines are skipped, a UTF-8 byte-order
 * mark is ignored, and values are trimmed only at their ends. File reading must cope with a
 * missing file, a folder in place of the file, binary junk, ten megabytes of filler and a file
 * over MaxFileSize, which reads as empty.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <random>

#include "app/IniFile.h"
#include "app/TestShop.h"

namespace {

using app::TIniFile;

TEST(IniFile, ReadsSectionsAndKeysCaseSensitivelyWithTrimmedValues) {
  struct Case { const char* name; std::string text; const char* key; std::string want; };
  const Case kCases[] = {
      {"plain", "[brix]\r\nbrixUser=abc\r\n", "brixUser", "abc"},
      {"LF only", "[brix]\nbrixURI=http://x/\n", "brixURI", "http://x/"},
      {"no final line end", "[brix]\nbrixUser=abc", "brixUser", "abc"},
      {"spaces and controls trimmed, inner kept", "[brix]\nbrixUser= \t\x01 a b \x1f\x7f \r\n", "brixUser",
       "a b \x1f\x7f"},
      {"spaces around the key", "[brix]\n  brixUser  =v\n", "brixUser", "v"},
      {"equals sign in the value", "[brix]\nbrixURI=http://x/?a=b\n", "brixURI", "http://x/?a=b"},
      {"high bytes used as read", "[brix]\nbrixUser=\xE9t\xE9\n", "brixUser", "\xE9t\xE9"},
      {"key in other case", "[brix]\nbrixuser=abc\n", "brixUser", ""},
      {"section in other case", "[BRIX]\nbrixUser=abc\n", "brixUser", ""},
      {"section in other case, then the right one", "[Brix]\nbrixUser=no\n[brix]\nbrixUser=yes\n", "brixUser", "yes"},
      {"key of another section", "[other]\nbrixUser=abc\n[brix]\n", "brixUser", ""},
      {"key before any section", "brixUser=abc\n[brix]\n", "brixUser", ""},
      {"first occurrence wins", "[brix]\nbrixUser=one\nbrixUser=two\n", "brixUser", "one"},
      {"empty value", "[brix]\nbrixUser=\n", "brixUser", ""},
      {"comment lines", "[brix]\n;brixUser=no\nbrixUser=yes\n", "brixUser", "yes"},
      {"unclosed section header ends the section", "[brix]\n[brix\nbrixUser=abc\n", "brixUser", ""},
      {"UTF-8 byte-order mark before the section", "\xEF\xBB\xBF[brix]\nbrixUser=abc\n", "brixUser", "abc"},
      {"zero bytes inside a line", std::string("[brix]\nbrixUser=a\0b\n", 19), "brixUser", std::string("a\0b", 3)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TIniFile::FromText(c.text).ReadString("brix", c.key), c.want);
  }
}

TEST(IniFile, MissingValuesGiveTheDefault) {
  const TIniFile ini = TIniFile::FromText("[brix]\nbrixUser=abc\n");
  EXPECT_EQ(ini.ReadString("brix", "brixPass", "def"), "def");
  EXPECT_EQ(ini.ReadString("nosuch", "brixUser"), "");
}

TEST(IniFile, ReadsRealFilesAndSurvivesJunk) {
  QTemporaryDir dir;
  const std::string name = dir.filePath("configure.ini").toStdString();

  // Missing file, and a folder where the file should be.
  EXPECT_EQ(TIniFile(name).ReadString("brix", "brixUser"), "");
  // A folder read as a file gives the default, not an error.
  EXPECT_EQ(TIniFile(dir.path().toStdString()).ReadString("brix", "brixUser"), "");

  // Binary junk around a good section.
  std::mt19937 random(7);
  std::string junk(200000, '\0');
  for (char& ch : junk) ch = char(random() & 0xFF);
  apptest::WriteFile(name, junk + "\n[brix]\nbrixUser=found\n" + junk);
  const TIniFile withJunk(name);
  EXPECT_EQ(withJunk.ReadString("brix", "brixUser"), "found");

  // 10 MB of text before the section.
  std::string big;
  while (big.size() < 10'000'000) big += "filler=line of text that means nothing here\r\n";
  apptest::WriteFile(name, big + "[brix]\r\nbrixURI=http://shop.example/\r\n");
  EXPECT_EQ(TIniFile(name).ReadString("brix", "brixURI"), "http://shop.example/");

  // Past the size limit the file reads as empty.
  apptest::WriteFile(name, "[brix]\nbrixUser=abc\n" + std::string(TIniFile::MaxFileSize, ' '));
  EXPECT_EQ(TIniFile(name).ReadString("brix", "brixUser"), "");
}

}  // namespace
