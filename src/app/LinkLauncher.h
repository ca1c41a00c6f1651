#pragma once
// What the main window hands to the desktop when a page's link asks for something outside
// the viewer: a web or mail address, a media file, a program, a second copy of this program.
// Tests replace it, so that no browser or program starts.
//
// Safety: a page comes from a server, so nothing here goes through a shell. Addresses reach
// the desktop only with the http, https or mailto scheme; a program named by a page starts
// only after the user agreed in a question box.

#include <QStringList>
#include <string>

class QUrl;
class QWidget;

namespace app {

class TLinkLauncher {
 public:
  virtual ~TLinkLauncher() = default;
  // The desktop's handler for a web or mail address; false (and nothing opened) for any
  // other scheme.
  virtual bool OpenUrl(const QUrl& url);
  // The desktop's default handler for a local file (media links).
  virtual void OpenFile(const std::string& fileName);
  // Starts a program with its arguments, detached; failures are not reported.
  virtual void StartProgram(const std::string& program, const QStringList& arguments);
  // Asks the user whether the page may start program with params; false unless they agree.
  virtual bool ConfirmProgram(QWidget* parent, const std::string& program, const std::string& params);

  // Whether an address may reach the desktop's handler (http, https or mailto).
  static bool IsWebOrMail(const QUrl& url);
};

}  // namespace app
