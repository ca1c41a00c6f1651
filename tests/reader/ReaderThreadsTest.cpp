// Documents read on two threads at once (the main window reads its page while the dashboard's
// picture scan reads another on a worker thread). Kept in a binary of its own: the reader's
// code-page tables are made on first use, and here that first use happens on both threads
// together.

#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "ReaderTestSupport.h"

namespace engine::test {
namespace {

struct TCase {
  const char* Name;
  int CodePage;
  std::string Doc;
  std::string Text;  // the text symbol, in UTF-8
};

// One letter outside ASCII for each single-byte code page, with the ASCII around it.
const std::vector<TCase> kCases = {
    {"cyrillic 1251", 1251, "<b>a\xC0z</b>", "TextSy a\xD0\x90z"},
    {"greek 1253", 1253, "<b>a\xC1z</b>", "TextSy a\xCE\x91z"},
    {"hebrew 1255", 1255, "<b>a\xE0z</b>", "TextSy a\xD7\x90z"},
    {"thai 874", 874, "<b>a\xA1z</b>", "TextSy a\xE0\xB8\x81z"},
    {"latin-2 28592", 28592, "<b>a\xA1z</b>", "TextSy a\xC4\x84z"},
    {"central european 1250", 1250, "<b>a\x8Az</b>", "TextSy a\xC5\xA0z"},
    {"baltic 1257", 1257, "<b>a\xC0z</b>", "TextSy a\xC4\x84z"},
    {"turkish 1254", 1254, "<b>a\xD0z</b>", "TextSy a\xC4\x9Ez"},
    {"arabic 1256", 1256, "<b>a\xC7z</b>", "TextSy a\xD8\xA7z"},
    {"western 1252", 1252, "<b>a\x80z</b>", "TextSy a\xE2\x82\xACz"},
    {"an unknown number reads as 1252", 4711, "<b>a\x80z</b>", "TextSy a\xE2\x82\xACz"},
};

TEST(ReaderThreads, TwoThreadsReadEveryCodePageAlike) {
  constexpr int Rounds = 20;
  // What each thread read, case by case and round by round.
  std::vector<std::vector<TReadResult>> got(2);
  std::latch start(2);
  auto read = [&](int who) {
    start.arrive_and_wait();
    for (int round = 0; round < Rounds; ++round)
      for (std::size_t i = 0; i < kCases.size(); ++i) {
        // The second thread walks the cases backwards, so that both meet in the middle.
        const TCase& c = kCases[who == 0 ? i : kCases.size() - 1 - i];
        got[who].push_back(ReadAll(c.Doc, c.CodePage));
      }
  };
  std::thread other(read, 1);
  read(0);
  other.join();
  for (int who = 0; who < 2; ++who) {
    ASSERT_EQ(got[who].size(), Rounds * kCases.size());
    for (std::size_t k = 0; k < got[who].size(); ++k) {
      const std::size_t i = k % kCases.size();
      const TCase& c = kCases[who == 0 ? i : kCases.size() - 1 - i];
      SCOPED_TRACE(std::string(c.Name) + (who == 0 ? ", first thread" : ", second thread"));
      EXPECT_EQ(got[who][k].Error, "");
      EXPECT_EQ(got[who][k].Lines, (std::vector<std::string>{"BSy", c.Text, "BEndSy"}));
    }
  }
}

}  // namespace
}  // namespace engine::test
