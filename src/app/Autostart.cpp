/*
 * Manages the per-user autostart desktop entry: ForThisProgram places it under the XDG config
 * folder with the running executable as its program, Enabled reads it back, and SetEnabled either
 * deletes the file or writes a fresh entry through a save-and-rename. DesktopExecValue turns the
 * program path into an Exec value in two escaping passes, the argument quoting first and the
 * string-value escapes second.
 */
#include "app/Autostart.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "app/IniFile.h"
#include "app/ProgramFiles.h"

namespace app {

namespace {

QString FromLocal(const std::string& path) { return QFile::decodeName(path.c_str()); }

// Characters that make the desktop split or interpret an unquoted Exec argument.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

// A name with no slash lies in the current folder, so "." is returned; "/a/b.desktop" gives "/a".
std::string FolderOf(const std::string& fileName) {
  const auto slash = fileName.rfind('/');
  return slash == std::string::npos ? std::string(".") : fileName.substr(0, slash);
}

}  // namespace

std::string DesktopExecValue(std::string_view program) {
  // First the argument's own quoting, with "%" doubled so no field code is seen in it...
  const bool quote = program.empty() || program.find_first_of(kReserved) != std::string_view::npos;
  std::string argument = quote ? "\"" : "";
  for (char c : program) {
    // Inside quotes only these four characters need a backslash; for a$b this pass gives "a\$b",
    // and the second pass then doubles that backslash.
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) argument += '\\';
    argument += c;
    // A percent sign is doubled so that %a is read back as a literal percent followed by a, not as
    // a field code.
    if (c == '%') argument += '%';
  }
  if (quote) argument += '"';
  // ...then the escapes of every string value in the file, which are undone first.
  std::string value;
  for (char c : argument) {
    switch (c) {
      case '\\': value += "\\\\"; break;
      case '\n': value += "\\n"; break;
      case '\t': value += "\\t"; break;
      case '\r': value += "\\r"; break;
      default: value += c;
    }
  }
  return value;
}

TAutostart::TAutostart(std::string fileName, std::string program)
    : FFileName(std::move(fileName)), FProgram(std::move(program)) {}

TAutostart TAutostart::ForThisProgram() {
  return TAutostart(XdgConfigHome(ProcessEnvironment()) + "/autostart/" + DesktopId + ".desktop",
                    QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
}

std::string TAutostart::EntryText(const std::string& program) {
  return std::string("[Desktop Entry]\n"
                     "Type=Application\n"
                     "Version=1.4\n"
                     "Name=Brindlewick Vellorin\n"
                     "Comment=Check your Brindlewick shop for news from the tray\n"
                     "Exec=") +
         DesktopExecValue(program) + "\nIcon=" + DesktopId + "\nTerminal=false\n";
}

bool TAutostart::Enabled() const {
  // A missing file, or a folder of that name, means not enabled, before any parsing.
  if (!QFileInfo(FromLocal(FFileName)).isFile()) return false;
  const TIniFile entry(FFileName);
  // An existing entry counts as on unless Hidden is exactly "true" or X-GNOME-Autostart-enabled is
  // exactly "false"; any other value of either key leaves it on.
  return entry.ReadString("Desktop Entry", "Hidden") != "true" &&
         entry.ReadString("Desktop Entry", "X-GNOME-Autostart-enabled") != "false";
}

void TAutostart::SetEnabled(bool enabled) const {
  const QString name = FromLocal(FFileName);
  if (!enabled) {
    // Disabling an entry that is already absent returns quietly; a dangling symlink counts as
    // present, so it is removed too.
    if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink()) return;
    QFile file(name);
    if (!file.remove())
      throw EAutostartError("Cannot remove file \"" + FFileName + "\". " + file.errorString().toStdString());
    return;
  }
  const std::string folder = FolderOf(FFileName);
  if (!MakeUserFolder(folder))
    throw EAutostartError("Cannot create folder \"" + folder + "\".");
  // Written aside and renamed, so that the session never reads half an entry.
  QSaveFile file(name);
  const std::string text = EntryText(FProgram);
  if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
      !file.commit())
    throw EAutostartError("Cannot write file \"" + FFileName + "\". " + file.errorString().toStdString());
}

}  // namespace app
