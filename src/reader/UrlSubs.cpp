#include "reader/UrlSubs.h"

#include <cstddef>
#include <cstdint>

namespace engine {
namespace {

constexpr std::size_t npos = std::string::npos;

template <class C>
using Str = std::basic_string<C>;
template <class C>
using View = std::basic_string_view<C>;

template <class C>
C LowerAscii(C c) {
  return (c >= C('A') && c <= C('Z')) ? C(c + ('a' - 'A')) : c;
}

template <class C>
Str<C> LowerAsciiText(View<C> s) {
  Str<C> r(s);
  for (auto& c : r) c = LowerAscii(c);
  return r;
}

// Removes control characters and spaces at both ends, as the classic Trim does.
template <class C>
View<C> TrimView(View<C> s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<std::uint32_t>(s[b]) <= 0x20) ++b;
  while (e > b && static_cast<std::uint32_t>(s[e - 1]) <= 0x20) --e;
  return s.substr(b, e - b);
}

// Position of the ASCII text lit in s at or after from, optionally ignoring ASCII case.
template <class C>
std::size_t FindAscii(View<C> s, std::string_view lit, std::size_t from = 0, bool ignoreCase = false) {
  if (lit.empty() || lit.size() > s.size()) return lit.empty() ? from : npos;
  for (std::size_t i = from; i + lit.size() <= s.size(); ++i) {
    std::size_t k = 0;
    while (k < lit.size() &&
           (ignoreCase ? LowerAscii(s[i + k]) == C(LowerAscii(lit[k])) : s[i + k] == C(lit[k])))
      ++k;
    if (k == lit.size()) return i;
  }
  return npos;
}

template <class C>
bool StartsWithCI(View<C> s, std::string_view lit) {
  if (s.size() < lit.size()) return false;
  for (std::size_t k = 0; k < lit.size(); ++k)
    if (LowerAscii(s[k]) != C(LowerAscii(lit[k]))) return false;
  return true;
}

template <class C>
Str<C> FromAscii(std::string_view lit) {
  return Str<C>(lit.begin(), lit.end());
}

// The address without its query: everything before the first "?".
template <class C>
View<C> CutQuery(View<C> url) {
  std::size_t q = url.find(C('?'));
  return q == npos ? url : url.substr(0, q);
}

template <class C>
int HexDigit(C c) {
  if (c >= C('0') && c <= C('9')) return int(c - C('0'));
  if (c >= C('a') && c <= C('f')) return int(c - C('a')) + 10;
  if (c >= C('A') && c <= C('F')) return int(c - C('A')) + 10;
  return -1;
}

// "%xx" escapes, always the first "%" of the text next: a "%" at the very start, one with
// fewer than two characters after it or one followed by no hexadecimal pair stops the
// decoding and leaves the rest as it is. A decoded "%" is the first "%" again and takes the
// two characters after it. Done in one pass over the input.
template <class C>
Str<C> ReplaceEscapeChars(View<C> s) {
  if (!s.empty() && s[0] == C('%')) return Str<C>(s);
  Str<C> out;
  out.reserve(s.size());
  std::size_t i = 0;
  for (;;) {
    std::size_t p = s.find(C('%'), i);
    if (p == npos) {
      out.append(s.substr(i));
      return out;
    }
    out.append(s.substr(i, p - i));
    // A "%" (from the input or just decoded) stands logically before s[next].
    std::size_t next = p + 1;
    for (;;) {
      int hi = next + 1 < s.size() ? HexDigit(s[next]) : -1;
      int lo = next + 1 < s.size() ? HexDigit(s[next + 1]) : -1;
      if (hi < 0 || lo < 0) {
        out.push_back(C('%'));
        out.append(s.substr(next));
        return out;
      }
      C decoded = C(hi * 16 + lo);
      next += 2;
      if (decoded != C('%')) {
        out.push_back(decoded);
        break;
      }
    }
    i = next;
  }
}

template <class C>
Str<C> HTMLToDosT(View<C> fName) {
  Str<C> s = ReplaceEscapeChars(fName);
  if (s.find(C('/')) == npos && s.find(C('\\')) == npos) return s;
  for (auto& c : s)
    if (c == C('\\')) c = C('/');
  // "file:///p" and "file://localhost/p" name the local path "/p"; any other "file:" is
  // dropped in front of the path it carries.
  View<C> v(s);
  if (StartsWithCI(v, "file://") && s.size() > 7 && s[7] == C('/'))
    s.erase(0, 7);
  else if (StartsWithCI(v, "file://localhost/"))
    s.erase(0, 16);
  else if (StartsWithCI(v, "file:"))
    s.erase(0, 5);
  return s;
}

template <class C>
Str<C> HTMLServerToDosT(View<C> fName, View<C> root) {
  Str<C> full = HTMLToDosT(fName);
  Str<C> s(TrimView<C>(full));
  if (!s.empty() && !root.empty() && s[0] == C('/')) s.insert(0, root);
  return s;
}

template <class C>
Str<C> GetBaseT(View<C> url) {
  View<C> s = CutQuery(TrimView(url));
  std::size_t dbl = FindAscii(s, "//");
  std::size_t start = dbl == npos ? 1 : dbl + 2;
  std::size_t last = s.rfind(C('/'));
  if (last != npos && last >= start) return Str<C>(s.substr(0, last + 1));
  Str<C> r(s);
  r.push_back(C('/'));
  return r;
}

template <class C>
bool IsFullURLT(View<C> url) {
  View<C> s = CutQuery(url);
  std::size_t scheme = FindAscii(s, "://");
  if (scheme != npos && scheme < s.find(C('/'))) return true;
  return FindAscii(s, "mailto:", 0, true) != npos;
}

template <class C>
Str<C> GetProtocolT(View<C> url) {
  View<C> s = CutQuery(url);
  std::size_t scheme = FindAscii(s, "://");
  if (scheme != npos) return LowerAsciiText(s.substr(0, scheme));
  if ((!s.empty() && s[0] == C('/')) || StartsWithCI(s, "http:")) return FromAscii<C>("http");
  if (StartsWithCI(s, "mailto:")) return FromAscii<C>("mailto");
  return {};
}

// Replaces every "/./" by "/", left to right without re-reading a replacement.
template <class C>
void ReplaceSlashDotSlash(Str<C>& s) {
  std::size_t p = FindAscii(View<C>(s), "/./");
  if (p == npos) return;
  Str<C> out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (p != npos) {
    out.append(s, i, p - i);
    out.push_back(C('/'));
    i = p + 3;
    p = FindAscii(View<C>(s), "/./", i);
  }
  out.append(s, i, npos);
  s.swap(out);
}

template <class C>
Str<C> CombineT(View<C> baseIn, View<C> aPathIn) {
  Str<C> base(TrimView(baseIn));
  Str<C> proto = GetProtocolT(View<C>(base));
  View<C> b(base);

  // The root: the "/" that ends the scheme and host part (0-based index; npos for none).
  // A local file's root is the "/" of its path, the third of "file:///". NB: a host without
  // a path ("http://host") gets its root from the "/" appended below, so "/x" stays on it.
  std::size_t root;
  if (StartsWithCI(b, "file:///")) {
    root = 7;
  } else if (std::size_t scheme = FindAscii(b, "://"); scheme != npos) {
    root = b.find(C('/'), scheme + 3);
  } else {
    root = b.find(C('/'));
  }
  if (root != npos) {
    if (base.back() != C('/')) base.push_back(C('/'));
  } else {
    base.push_back(C('/'));
    root = base.size() - 1;
  }

  View<C> aPath = TrimView(aPathIn);
  Str<C> result;
  if (aPath.empty() || aPath[0] != C('/')) {
    result = base;
    result.append(aPath);
  } else if (aPath.size() > 1 && aPath[1] == C('/')) {
    result = proto == FromAscii<C>("file") ? FromAscii<C>("file:///") : proto + C(':');
    result.append(aPath);
  } else {
    result = base.substr(0, root + 1);
    result.append(aPath.substr(1));
  }

  // "/../", always the first one: below the root it takes the segment before it along;
  // at or above the root only the "../" goes.
  for (;;) {
    std::size_t p = FindAscii(View<C>(result), "/../");
    if (p == npos) break;
    if (p > root) {
      std::size_t prev = p == 0 ? npos : result.rfind(C('/'), p - 1);
      if (prev == npos) break;
      result.erase(prev + 1, p + 4 - (prev + 1));
    } else {
      result.erase(p + 1, 3);
    }
  }
  ReplaceSlashDotSlash(result);
  return result;
}

}  // namespace

std::string HTMLToDos(std::string_view fName) { return HTMLToDosT<char>(fName); }
std::u16string HTMLToDos(std::u16string_view fName) { return HTMLToDosT<char16_t>(fName); }

std::string HTMLServerToDos(std::string_view fName, std::string_view root) {
  return HTMLServerToDosT<char>(fName, root);
}
std::u16string HTMLServerToDos(std::u16string_view fName, std::u16string_view root) {
  return HTMLServerToDosT<char16_t>(fName, root);
}

std::string GetBase(std::string_view url) { return GetBaseT<char>(url); }
std::u16string GetBase(std::u16string_view url) { return GetBaseT<char16_t>(url); }

std::string Combine(std::string_view base, std::string_view aPath) { return CombineT<char>(base, aPath); }
std::u16string Combine(std::u16string_view base, std::u16string_view aPath) {
  return CombineT<char16_t>(base, aPath);
}

bool IsFullURL(std::string_view url) { return IsFullURLT<char>(url); }
bool IsFullURL(std::u16string_view url) { return IsFullURLT<char16_t>(url); }

std::string GetProtocol(std::string_view url) { return GetProtocolT<char>(url); }
std::u16string GetProtocol(std::u16string_view url) { return GetProtocolT<char16_t>(url); }

}  // namespace engine
