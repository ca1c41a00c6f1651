/*
 * Checks the reader's address helpers through tables of input and expected output. HTMLToDos
 * decodes percent escapes and turns file URLs and backslashed paths into POSIX names, and
 * HTMLServerToDos puts root-relative names under a server root. GetBase reduces an address to its
 * folder, and Combine resolves a relative reference against such a folder. IsFullURL and
 * GetProtocol classify an address by its scheme. A few UTF-16 view cases show the same behaviour
 * for u16 overloads, and a last test feeds long inputs.
 */
#include <gtest/gtest.h>

#include "reader/UrlSubs.h"

namespace engine {
namespace {

// Shared by the tests of helpers that take one string and return one string.
struct OneArgCase {
  const char* in;
  const char* out;
};

// Decoding stops at the first bad or short escape and leaves the rest as written. A decoded "%"
// takes the next two characters as a new escape: "a%2541" becomes "a%41" and then "aA", while in
// "a%25%41" the decoded "%" meets "%4", which is not hex, so the result is "a%%41".
TEST(UrlSubs, HTMLToDosDecodesEscapesAndMakesPosixNames) {
  const OneArgCase cases[] = {
      {"file:///home/u/a%20b.htm", "/home/u/a b.htm"},
      {"FILE:///home/u/x.htm", "/home/u/x.htm"},
      {"file://localhost/home/u/x.htm", "/home/u/x.htm"},
      {"file:/home/u/x.htm", "/home/u/x.htm"},
      {"file:docs/x.htm", "docs/x.htm"},
      {"file://server/share/x.htm", "//server/share/x.htm"},  // not a local host: kept as a network name
      {"file:x.htm", "file:x.htm"},                          // no separator: escapes only
      {"dir\\x.htm", "dir/x.htm"},
      {"c:\\dir\\a.htm", "c:/dir/a.htm"},                  // no drive letters here
      {"file:///C|/dir/a%20b.htm", "/C|/dir/a b.htm"},
      {"dir/x.htm", "dir/x.htm"},
      {"..\\up\\x.htm", "../up/x.htm"},
      {"%41bc", "%41bc"},            // a "%" at the very start stops decoding
      {"a%zzb%41", "a%zzb%41"},      // decoding stops at the first bad escape
      {"a%41b%zz%41", "aAb%zz%41"},  // ... and leaves everything after it
      {"a%4", "a%4"},                // fewer than two characters after "%"
      {"a%2541", "aA"},              // a decoded "%" is decoded again
      {"a%252541", "aA"},            // ... as often as it comes out
      {"a%25%41", "a%%41"},          // a decoded "%" takes the two characters after it
      {"a%25", "a%"},
      {"a%2f%5Cb", "a//b"},           // decoded separators count, "\" becomes "/"
      {"http://host/a.htm", "http://host/a.htm"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(HTMLToDos(std::string_view(c.in)), c.out);
  }
  // In the UTF-16 overload, characters outside ASCII pass through, and a single escaped byte E9
  // becomes U+00E9.
  EXPECT_EQ(HTMLToDos(std::u16string_view(u"file:///home/\u00e9/a%20b.htm")), u"/home/\u00e9/a b.htm");
  EXPECT_EQ(HTMLToDos(std::u16string_view(u"a%E9")), u"a\u00e9");
}

struct ServerCase {
  const char* name;
  const char* root;
  const char* out;
};

// Only names that begin with a slash or backslash after trimming spaces go under the root;
// relative names stay relative, an empty root leaves the name as it is, a file URL is first made a
// path and then rooted, and a name of only spaces gives "".
TEST(UrlSubs, HTMLServerToDosPutsRootRelativeNamesBelowTheRoot) {
  const ServerCase cases[] = {
      {"/docs/x.htm", "/srv/www", "/srv/www/docs/x.htm"},
      {"/docs/x.htm", "", "/docs/x.htm"},
      {"docs/x.htm", "/srv/www", "docs/x.htm"},
      {"\\docs\\x.htm", "/srv/www", "/srv/www/docs/x.htm"},
      {"  /docs/a%20b.htm  ", "/srv", "/srv/docs/a b.htm"},
      {"file:///home/x.htm", "/srv", "/srv/home/x.htm"},
      {"   ", "/srv", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HTMLServerToDos(std::string_view(c.name), std::string_view(c.root)), c.out);
  }
  EXPECT_EQ(HTMLServerToDos(std::u16string_view(u"/d/x.htm"), std::u16string_view(u"/srv")), u"/srv/d/x.htm");
}

// GetBase trims spaces, ignores the query, and cuts after the last slash; with no "//", the search
// skips the first character, so "/s.css" finds no slash and gets "/" appended.
TEST(UrlSubs, GetBaseIsTheFolderWithItsSlash) {
  const OneArgCase cases[] = {
      {"http://host/dir/page.htm?x=1", "http://host/dir/"},
      {"http://host", "http://host/"},
      {"http://host/", "http://host/"},
      {"  http://host/a/b/c.css  ", "http://host/a/b/"},
      {"http://host/a.htm?q=/x/y", "http://host/"},  // slashes of the query do not count
      {"/home/u/s.css", "/home/u/"},
      {"/s.css", "/s.css/"},                          // no "//": the first character is passed over
      {"s.css", "s.css/"},
      {"", "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(GetBase(std::string_view(c.in)), c.out);
  }
}

struct CombineCase {
  const char* base;
  const char* path;
  const char* out;
};

TEST(UrlSubs, CombineResolvesRelativeAddresses) {
  const CombineCase cases[] = {
      {"http://host/dir/", "img/a.gif", "http://host/dir/img/a.gif"},
      {"http://host/dir", "img/a.gif", "http://host/dir/img/a.gif"},  // a base always names a folder
      {"http://host/dir/", "/img/a.gif", "http://host/img/a.gif"},
      {"http://host/dir/", "//other/x", "http://other/x"},
      {"http://host/dir/sub/", "../a.gif", "http://host/dir/a.gif"},
      {"http://host/dir/sub/", "../../../a.gif", "http://host/a.gif"},
      {"http://host/", "../x", "http://host/x"},
      {"http://host", "x.gif", "http://host/x.gif"},
      {"http://host", "/x.gif", "http://host/x.gif"},
      {"http://host/a/", "./b/./c.gif", "http://host/a/b/c.gif"},
      {"http://host/a/", "", "http://host/a/"},
      {"  http://host/a/  ", "  b.gif  ", "http://host/a/b.gif"},
      {"http://host", "../x", "http://host/x"},
      {"file:///home/u/", "/x.gif", "file:///x.gif"},  // the file system's root
      {"file:///home/u/", "../../../x.gif", "file:///x.gif"},
      {"file:///", "a/../b", "file:///b"},
      {"file:///home/", "//srv/x", "file://///srv/x"},
      {"dir/sub/", "../x.gif", "dir/x.gif"},
      {"dir", "/x", "dir/x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.path);
    EXPECT_EQ(Combine(std::string_view(c.base), std::string_view(c.path)), c.out);
  }
  EXPECT_EQ(Combine(std::u16string_view(u"http://h/d/s/"), std::u16string_view(u"../\u00e9.gif")), u"http://h/d/\u00e9.gif");
}

TEST(UrlSubs, IsFullURLAndGetProtocol) {
  struct Case {
    const char* url;
    bool full;
    const char* protocol;
  };
  const Case cases[] = {
      {"http://x/y", true, "http"},
      {"HTTP://x", true, "http"},
      {"mailto:someone", true, "mailto"},
      {"MailTo:x", true, "mailto"},
      {"x.htm?u=http://y", false, ""},
      {"a/b://c", false, "a/b"},
      {"/path", false, "http"},
      {"http:page.htm", false, "http"},
      {"file:///c:/x", true, "file"},
      {"c:\\x.htm", false, ""},
      {"see mailto:x", true, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IsFullURL(std::string_view(c.url)), c.full);
    EXPECT_EQ(GetProtocol(std::string_view(c.url)), c.protocol);
  }
  EXPECT_TRUE(IsFullURL(std::u16string_view(u"https://x/")));
  EXPECT_EQ(GetProtocol(std::u16string_view(u"FTP://x")), u"ftp");
}

TEST(UrlSubs, LongInputsStayLinear) {
  // Many escapes and separators: one pass, the full length comes back decoded.
  std::string escapes = "a";
  for (int i = 0; i < 200000; ++i) escapes += "%41";
  EXPECT_EQ(HTMLToDos(escapes), "a" + std::string(200000, 'A'));
  std::string deep;
  for (int i = 0; i < 2000; ++i) deep += "d/";
  for (int i = 0; i < 2100; ++i) deep += "../";
  EXPECT_EQ(Combine(std::string_view("http://h/"), std::string_view(deep)), "http://h/");
}

}  // namespace
}  // namespace engine
