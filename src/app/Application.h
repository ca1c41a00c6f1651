#pragma once
// The GUI application with the default error box: an exception that reaches the event loop
// shows its message and the program goes on with the next event.

#include <QApplication>
#include <string>

namespace app {

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Shows message in the error box (modal, an "OK" button).
  static void ShowException(const std::string& message);
};

}  // namespace app
