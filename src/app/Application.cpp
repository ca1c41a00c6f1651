/*
 * Wraps event delivery in a try block, so an exception from any handler is shown in a modal error
 * box and that event is reported as not handled.
 */
#include "app/Application.h"

#include <QMessageBox>
#include <exception>

namespace app {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowException(e.what());
  } catch (...) {
    ShowException("An unknown error occurred.");
  }
  // Returning false tells Qt the event was not handled.
  return false;
}

void TApplication::ShowException(const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                  QString::fromStdString(message), QMessageBox::Ok, QApplication::activeWindow());
  box.setObjectName("ErrorBox");
  box.exec();
}

}  // namespace app
