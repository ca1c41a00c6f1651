#pragma once
// The main window: menus, background picture, the frame viewer's place, status panel, tray
// icon with its menu, the ten-minute change check and the popup notifier.

#include <QMainWindow>
#include <memory>
#include <string>

#include "app/HttpClient.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSystemTrayIcon;
class QTimer;

namespace app {

class TFormSettings;
class TPopupNotifier;

class TForm1 : public QMainWindow {
 public:
  static constexpr int ClientWidth = 641;
  static constexpr int ClientHeight = 503;
  static constexpr int CheckIntervalMs = 600000;
  static constexpr char NoChange[] = "no change";

  // programDir: the program's folder, whose files (ProgramFiles) describe the shop. Creating the
  // window runs FormCreate, and with it the first change check.
  explicit TForm1(std::string programDir);
  ~TForm1() override;

  // The settings window shown by the "&Settings" items; created after the main window.
  void SetFormSettings(TFormSettings* form) { FormSettings = form; }

  // The change check: posts the token to Uri + "check.php" and shows the answer in the
  // popup unless it is exactly "no change". Does nothing without a Uri; a failed exchange
  // counts as "no change".
  void Refresher();

  // Handlers, named after their control and event.
  void FormCreate();
  void FormShow();
  void FormClose();
  void FormWindowStateChange();
  void File1Click();
  void Edit1Click();
  void MenuItem1Click() { Refresher(); }
  void MenuItem8Click() { Refresher(); }
  void Timer2Timer() { Refresher(); }
  void MenuItem3Click() { RestoreFromTray(); }
  void TrayIcon1DblClick() { RestoreFromTray(); }
  void MenuItem6Click() { ShowSettings(); }
  void MenuItem7Click() { ShowSettings(); }
  void MenuItem5Click() { close(); }
  void Exit1Click() { close(); }
  void Button1Click();

  // Status panel caption (the link under the mouse).
  QString Panel2Caption() const;
  void SetPanel2Caption(const QString& text);

  THttpClient& HttpClient() { return FHttp; }
  const std::string& ProgramFolder() const { return FProgramDir; }

  // Main menu.
  QMenu* File1;
  QAction* MenuItem1;     // "&Refresh"
  QAction* SetPrintScale;
  QAction* PrinterSetup;
  QAction* Print1;
  QAction* Exit1;
  QMenu* Edit1;
  QAction* Find1;
  QAction* Copy1;
  QAction* SelectAll1;
  QAction* MenuItem7;     // "&Settings"
  QAction* About1;

  // Client area.
  QLabel* Image1;
  QFrame* FrameViewer;    // the frame viewer's place
  QFrame* Panel1;         // hidden toolbar
  QPushButton* ReloadButton;
  QPushButton* BackButton;
  QPushButton* FwdButton;
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QPushButton* Button1;   // "Go"
  QFrame* Panel2;         // status panel
  QLabel* Panel2Text;
  QProgressBar* ProgressBar;

  // Tray, timer, popup.
  QSystemTrayIcon* TrayIcon1;
  QMenu* PopupMenuTray;
  QAction* MenuItem3;     // "&Brindlewick Vellorin"
  QAction* MenuItem8;     // "&Refresh"
  QAction* MenuItem6;     // "&Settings..."
  QAction* MenuItem5;     // "E&xit"
  QTimer* Timer2;
  std::unique_ptr<TPopupNotifier> PopupNotifier1;
  TFormSettings* FormSettings = nullptr;  // borrowed

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateMenus();
  void CreateClientArea();
  void CreateTray();
  void ShowSettings();
  void RestoreFromTray();
  bool HasActiveViewer() const;

  std::string FProgramDir;
  THttpClient FHttp;
  bool FInRefresher = false;
};

}  // namespace app
