/*
 * Passes links to the desktop through Qt. Web and mail addresses and local files go to
 * QDesktopServices, and programs go to a detached QProcess. The user is asked before a program
 * named by a page starts.
 */
#include "app/LinkLauncher.h"

#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

namespace app {

bool TLinkLauncher::IsWebOrMail(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  // The scheme is lower-cased, so "HTTPS:" and "MailTo:" pass too.
  return url.isValid() && (scheme == "http" || scheme == "https" || scheme == "mailto");
}

bool TLinkLauncher::OpenUrl(const QUrl& url) {
  if (!IsWebOrMail(url)) return false;
  QDesktopServices::openUrl(url);
  return true;
}

void TLinkLauncher::OpenFile(const std::string& fileName) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(fileName.c_str())));
}

void TLinkLauncher::StartProgram(const std::string& program, const QStringList& arguments) {
  // The arguments go to the new process as a list, with no shell to interpret them.
  QProcess::startDetached(QFile::decodeName(program.c_str()), arguments);
}

bool TLinkLauncher::ConfirmProgram(QWidget* parent, const std::string& program, const std::string& params) {
  QString text = QString("The page asks to start the program\n%1").arg(QFile::decodeName(program.c_str()));
  if (!params.empty()) text += QString("\nwith the parameters\n%1").arg(QString::fromLocal8Bit(params.c_str()));
  text += "\n\nStart it?";
  QMessageBox box(QMessageBox::Warning, "Start a program", text, QMessageBox::Yes | QMessageBox::No, parent);
  box.setObjectName("ConfirmProgramBox");
  // No is the default, so pressing Enter alone does not start the program.
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace app
