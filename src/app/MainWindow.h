#pragma once
// The main window: menus, background picture, the frame viewer's place, status panel, tray
// icon with its menu, the ten-minute change check and the popup notifier.

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/HttpClient.h"
#include "app/PageFetch.h"
#include "platform/Bitmap.h"

class QAction;
class QDialog;
class QFrame;
class QPageSetupDialog;
class QPrintDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSystemTrayIcon;
class QTimer;
class QDragEnterEvent;  // links and navigation
class QDropEvent;

namespace engine {
class TFrameViewer;
class TFormControlObj;
class THTMLViewer;
class TImageObj;
struct TRightClickParameters;
}

// Links and navigation
namespace engine {
class TFVBase;
class THTMLViewer;
class TTitleHint;
enum class TProgressStage;
}  // namespace engine

namespace app {

class TFindDialog;
class TFormSettings;
class TPopupNotifier;
class TSubmitForm;

class TLinkLauncher;  // links and navigation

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
  // The program's command-line arguments (without the program's own name); the first names
  // a document shown after the dashboard. Set before the window is first shown.
  void SetParams(std::vector<std::string> params) { FParams = std::move(params); }

  // Fetches address into fileName: creates (or truncates) the file at once, and throws when
  // it cannot; the GET runs in the background. When it ends, the whole body (nothing without
  // an answer) and "</body></html>" are written, the file is closed and then then() runs, on
  // the GUI thread. Throws from there when the file cannot be written. While a download
  // runs, another download, the dashboard sequence and "Go" wait for it (the last one asked
  // runs after it).
  void DownloadFile(const std::string& address, const std::string& fileName, std::function<void()> then);
  // A download is running.
  bool Downloading() const { return FFetch.Running(); }

  // The change check: posts the token to Uri + "check.php" and shows the answer in the
  // popup unless it is exactly "no change". Does nothing without a Uri; a failed exchange
  // counts as "no change".
  void Refresher();

  // Handlers, named after their control and event.
  void FormCreate();
  // The dashboard sequence: the dashboard (or the missing-configuration page), then the
  // command-line document or the demo page.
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

  // Printing (MainWindowPrint.cpp): the File menu's print commands and the page header and
  // footer, one line of HTML each made from HFText.
  static const char HFText[];
  void Print1Click();
  void PrinterSetupClick();
  void SetPrintScaleClick();
  void ViewerPrintHTMLHeader(engine::THTMLViewer& Sender, engine::THTMLViewer& HFViewer, int NumPage, bool LastPage,
                             int& XL, int& XR, bool& StopPrinting);
  void ViewerPrintHTMLFooter(engine::THTMLViewer& Sender, engine::THTMLViewer& HFViewer, int NumPage, bool LastPage,
                             int& XL, int& XR, bool& StopPrinting);
  QPrintDialog* PrintDialog = nullptr;
  QPageSetupDialog* PrinterSetupDialog = nullptr;  // made when first shown
  // Shows a dialog and answers its result (QDialog::exec unless a test puts its own here).
  std::function<int(QDialog&)> ExecDialog;
  // The one-line input prompt: true when the user confirms, Value holding the text
  // (QInputDialog unless a test puts its own here).
  std::function<bool(const QString& Caption, const QString& Prompt, QString& Value)> InputQuery;

  // Status panel caption (the link under the mouse).
  QString Panel2Caption() const;
  void SetPanel2Caption(const QString& text);

  // --- Viewer commands: find, copy, select all, the right-click menu, image view, object
  // clicks, include directives, form results, about ---
  // The form-results window (borrowed; the window makes one of its own, as its child, when
  // none is set).
  void SetSubmitForm(TSubmitForm* form) { SubmitForm = form; }
  TSubmitForm* GetSubmitForm();
  void Find1Click();
  void FindDialogFind();
  void Copy1Click();
  void SelectAll1Click();
  void FrameViewerRightClick(engine::THTMLViewer& Sender, engine::TRightClickParameters& Parameters);
  void ViewImageClick();
  void CopyImagetoclipboardClick();
  void FrameViewerObjectClick(engine::THTMLViewer& Sender, engine::TFormControlObj& Obj, const std::string& OnClick);
  void FrameViewerInclude(const std::string& Command, const std::vector<std::string>& Params, std::string& IString);
  void SubmitEvent(const std::string& Action, const std::string& Target, const std::string& EncType,
                   const std::string& Method, const std::vector<std::string>& Results);
  void About1Click();
  engine::TImageObj* FoundObject = nullptr;  // the image at the last right click, or none
  std::string NewWindowFile;                 // the linked document at the last right click
  QMenu* PopupMenu;
  QAction* ViewImage;
  QAction* CopyImagetoclipboard;
  QAction* OpenInNewWindow;
  TFindDialog* FindDialog = nullptr;         // made on first use
  QWidget* ClickWordHint = nullptr;          // the word under the mouse while the menu is open

  THttpClient& HttpClient() { return FHttp; }
  const std::string& ProgramFolder() const { return FProgramDir; }

  // --- Links and navigation (MainWindowLinks.cpp) ---
  // The frame viewer's events.
  void HotSpotTargetClick(engine::TFVBase& Sender, const std::string& Target, const std::string& URL, bool& Handled);
  void HotspotTargetChange(engine::THTMLViewer& Sender, const std::string& Target, const std::string& URL);
  void WindowRequest(engine::TFVBase& Sender, const std::string& Target, const std::string& URL);
  void HistoryChange(engine::TFVBase& Sender);
  void ProcessingHandler(QWidget& Sender, bool ProcessingOn);
  void FrameViewerProgress(engine::THTMLViewer& Sender, engine::TProgressStage Stage, int PercentDone);
  void FrameViewerMouseMove(QWidget& Sender, unsigned Shift, int X, int Y);
  // Background sounds are not played.
  void SoundRequest(engine::THTMLViewer*, const std::string&, int, bool) {}
  // The first of the files dropped on the window is shown.
  void DropFiles(const std::vector<std::string>& Files);
  void OpenInNewWindowClick();
  void BackButtonClick();
  void FwdButtonClick();
  void ReloadClick();
  void Timer1Timer();
  // The title tool-tip goes away.
  void CloseAll();
  // The title tool-tip: its window, timer (Timer1), tick count and the viewer under the mouse.
  engine::TTitleHint& HintWindow() const { return *FHintWindow; }
  // Replaces what links hand to the desktop (tests); never null.
  void SetLauncher(std::unique_ptr<TLinkLauncher> launcher);
  TLinkLauncher& Launcher() const { return *FLauncher; }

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
  engine::TFrameViewer* FrameViewer;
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
  // Links and navigation: files dropped on the window.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateMenus();
  void CreateClientArea();
  void CreateTray();
  void CreatePrintCommands();
  void CreateViewerCommands();
  void ShowSettings();
  void RestoreFromTray();
  bool HasActiveViewer() const;
  // Steps 4 and 5 of the dashboard sequence: the command-line document, else a demo page.
  void LoadStartDocument();
  // Runs action after the running download, instead of any other waiting one; false (and
  // nothing kept) when no download runs.
  bool WaitForDownload(std::function<void()> action);
  void Go(const std::string& address);

  // Links and navigation
  void ConnectFrameViewer();
  // The frame viewer outlives this window's members: its events must not reach them then.
  void DisconnectFrameViewer();
  // The program's own executable started with one parameter (a second copy of the program).
  void StartNewInstance(const std::string& Param);
  std::unique_ptr<engine::TTitleHint> FHintWindow;
  std::unique_ptr<TLinkLauncher> FLauncher;

  std::string FProgramDir;
  THttpClient FHttp;
  bool FInRefresher = false;
  std::vector<std::string> FParams;
  TPageFetch FFetch;
  std::function<void()> FAfterDownload;
  // The pictures of the page last downloaded, by address: the viewer asks for them.
  std::map<std::string, std::string> FPictures;
  // Viewer commands
  TSubmitForm* SubmitForm = nullptr;  // borrowed, or a child window of this one
  // FoundObject's picture, taken at the click: the object itself may go with its document
  // while the menu is open (a refresh runs from the menu's event loop).
  engine::TBitmap FFoundPicture;
};

}  // namespace app
