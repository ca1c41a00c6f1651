#pragma once
// Addresses found in documents: turning them into local file names and combining relative
// addresses with a base. Pure text functions: no file system, no network, no state, and
// every input gives a result.
//
// Each operation exists for byte text (std::string, UTF-8 or the document's code page) and
// for 16-bit text (std::u16string); both forms behave alike, character for character.

#include <string>
#include <string_view>

namespace engine {

// Local file name from an address: "%xx" escapes decoded, a leading "file:" scheme removed
// and "\" turned into "/" (so names written for another desktop keep working).
std::string HTMLToDos(std::string_view fName);
std::u16string HTMLToDos(std::u16string_view fName);

// As HTMLToDos, trimmed; a root-relative name ("/docs/a.htm") is put below Root when Root
// is not empty. Relative names come back relative.
std::string HTMLServerToDos(std::string_view fName, std::string_view root);
std::u16string HTMLServerToDos(std::u16string_view fName, std::u16string_view root);

// The folder of an address, with its final "/": "http://host/dir/page.htm?x=1" gives
// "http://host/dir/", "http://host" gives "http://host/".
std::string GetBase(std::string_view url);
std::u16string GetBase(std::u16string_view url);

// Base (a folder) combined with a relative, root-relative or scheme-relative address, with
// "/../" and "/./" resolved.
std::string Combine(std::string_view base, std::string_view aPath);
std::u16string Combine(std::u16string_view base, std::u16string_view aPath);

// Whether an address is absolute: a scheme before the first "/", or a "mailto:" anywhere.
bool IsFullURL(std::string_view url);
bool IsFullURL(std::u16string_view url);

// The address's scheme in lower case: the text before "://", "http" for "/..." and
// "http:...", "mailto" for "mailto:...", else empty.
std::string GetProtocol(std::string_view url);
std::u16string GetProtocol(std::u16string_view url);

}  // namespace engine
