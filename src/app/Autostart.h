#pragma once
// Starting the program with the desktop session: a desktop entry in the user's autostart
// folder ($XDG_CONFIG_HOME/autostart) that the session runs at log-in.

#include <stdexcept>
#include <string>
#include <string_view>

namespace app {

// The program's desktop id: the name of its menu entry, icon and autostart entry.
inline constexpr char DesktopId[] = VELLORIN_DESKTOP_ID;

// The autostart entry could not be written or removed.
class EAutostartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TAutostart {
 public:
  // fileName: the entry's file; program: the executable the entry starts.
  TAutostart(std::string fileName, std::string program);

  // The entry of the running executable in this user's autostart folder.
  static TAutostart ForThisProgram();

  // True when the entry exists and the session would run it: not hidden and not switched
  // off by the desktop's own start-up settings.
  bool Enabled() const;

  // Writes the entry (and the autostart folder when it is missing) or removes it. Removing
  // an entry that is not there succeeds. Throws EAutostartError with the reason.
  void SetEnabled(bool enabled) const;

  const std::string& FileName() const { return FFileName; }

  // The entry's text for the executable program.
  static std::string EntryText(const std::string& program);

 private:
  std::string FFileName;
  std::string FProgram;
};

// program as the Exec value of a desktop entry: quoted when it holds a character the
// entry format reserves, with "%" doubled and the value's own escapes applied.
std::string DesktopExecValue(std::string_view program);

}  // namespace app
