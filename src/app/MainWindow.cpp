/*
 * Builds and runs the main window: a fixed-size blue client area with the frame viewer, a hidden
 * address panel, a status panel, menus and a tray icon. Refresher posts a check to the server and
 * shows any answer other than NoChange in a popup. FFetch downloads pages into the dashboard file,
 * DashboardTail is appended, and their pictures are kept in FPictures for the viewer's image
 * requests. Only one download runs at a time. A request made meanwhile is stored in FAfterDownload
 * and queued once the running download finishes.
 */
#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSystemTrayIcon>
#include <QTimer>

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "app/AccessToken.h"
#include "app/Artwork.h"
#include "app/Dashboard.h"
#include "app/LinkLauncher.h"
#include "app/PopupNotifier.h"
#include "app/ProgramFiles.h"
#include "app/SettingsForm.h"
#include "app/StoreSettings.h"
#include "platform/CodePage.h"
#include "frameviewer/TFrameViewer.h"
#include "viewer/TTitleHint.h"

namespace app {

namespace {
// The frame viewer's place in the client area, and the status panel's height.
constexpr int kViewerLeft = 80, kViewerTop = 144, kViewerWidth = 488, kViewerHeight = 288;
constexpr int kPanel1Height = 25, kPanel2Height = 23, kProgressWidth = 150;

// A file the program needs could not be created or written.
class EDownloadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// False for a folder, so a directory named demo.htm is skipped.
bool FileExists(const std::string& name) {
  const QFileInfo info(QFile::decodeName(name.c_str()));
  return info.exists() && !info.isDir();
}

// The panels keep the desktop's window colour, not the blue around the picture.
void SetPlainBackground(QWidget* panel) {
  QPalette p = panel->palette();
  // Takes the application palette's window colour and overrides the blue the panel would inherit
  // from the client area.
  p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
  panel->setPalette(p);
}
}  // namespace

TForm1::TForm1(std::string programDir)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      FProgramDir(std::move(programDir)) {
  setObjectName("Form1");
  setWindowTitle("Brindlewick Vellorin");
  setWindowIcon(ProgramIcon());
  QFont f("Arial");
  f.setPixelSize(13);
  setFont(f);

  // Created before FormCreate, whose call to Refresher uses it.
  PopupNotifier1 = std::make_unique<TPopupNotifier>();
  CreateMenus();
  CreateClientArea();
  CreatePrintCommands();
  CreateTray();
  CreateViewerCommands();

  // Fixed size: the client area below the menu bar is 641 × 503.
  setFixedSize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
  // Centred on the available area of the primary screen. With no screen, the window keeps Qt's
  // default position.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));

  Timer2 = new QTimer(this);
  Timer2->setObjectName("Timer2");
  Timer2->setInterval(CheckIntervalMs);
  connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
  Timer2->start();

  // Runs last, once every widget exists. It calls Refresher once and connects the frame viewer.
  FormCreate();
}

// NB: out of line, where the hint window and the launcher are complete types.
TForm1::~TForm1() { DisconnectFrameViewer(); }

void TForm1::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu1");
  File1 = bar->addMenu("&File");
  File1->setObjectName("File1");
  MenuItem1 = File1->addAction("&Refresh");
  File1->addSeparator();
  SetPrintScale = File1->addAction("Set PrintScale");
  PrinterSetup = File1->addAction("Printer Setup...");
  Print1 = File1->addAction("&Print...");
  File1->addSeparator();
  Exit1 = File1->addAction("E&xit");
  // Print is re-enabled or disabled each time the File menu opens, depending on whether the viewer
  // has an active viewer.
  connect(File1, &QMenu::aboutToShow, this, [this] { File1Click(); });
  connect(MenuItem1, &QAction::triggered, this, [this] { MenuItem1Click(); });
  connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });

  Edit1 = bar->addMenu("&Edit");
  Edit1->setObjectName("Edit1");
  Find1 = Edit1->addAction("&Find");
  Find1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  Copy1 = Edit1->addAction("&Copy");
  Copy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  Edit1->addSeparator();
  SelectAll1 = Edit1->addAction("&Select All");

  // Settings and About sit on the bar itself as plain actions, without a drop-down.
  MenuItem7 = bar->addAction("&Settings");
  connect(MenuItem7, &QAction::triggered, this, [this] { MenuItem7Click(); });
  About1 = bar->addAction("&About");
}

void TForm1::CreateClientArea() {
  auto* client = new QWidget(this);
  client->setObjectName("ClientArea");
  client->setFixedSize(ClientWidth, ClientHeight);
  // The picture is one pixel narrower than the client area; its blue continues there.
  client->setAutoFillBackground(true);
  QPalette blue = client->palette();
  blue.setColor(QPalette::Window, QColor(28, 76, 156));
  client->setPalette(blue);
  setCentralWidget(client);

  Image1 = new QLabel(client);
  Image1->setObjectName("Image1");
  Image1->setGeometry(0, 0, 640, 480);
  Image1->setPixmap(MainBackground(640, 480, kViewerLeft, kViewerTop, kViewerWidth, kViewerHeight));

  FrameViewer = new engine::TFrameViewer(client);
  FrameViewer->setObjectName("FrameViewer");
  FrameViewer->setGeometry(kViewerLeft, kViewerTop, kViewerWidth, kViewerHeight);
  using namespace engine;
  FrameViewer->SetfvOptions(fvOpt(fvMetaRefresh) | fvOpt(fvNoBorder) | fvOpt(fvOverLinksActive) |
                            fvOpt(fvPrintMonochromeBlack) | fvOpt(fvPrintTableBackground) | fvOpt(fvNoFocusRect) |
                            fvOpt(fvNoLinkHilite));
  // The pictures of a downloaded page come with it; every other picture is a local file.
  FrameViewer->SetOnImageRequest(
      [this](engine::THTMLViewer&, const std::u16string& src, const std::string*& stream) {
        // Pictures are keyed by their source in UTF-8, and a source not among the downloaded
        // pictures gets a null stream. The stream points into FPictures, so it lives only until
        // the next download replaces the map.
        const auto it = FPictures.find(engine::WideToMultiByte(engine::CP_UTF8, src));
        stream = it == FPictures.end() ? nullptr : &it->second;
      });

  Panel1 = new QFrame(client);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(0, 0, ClientWidth, kPanel1Height);
  SetPlainBackground(Panel1);
  Panel1->setAutoFillBackground(true);
  ReloadButton = new QPushButton("&Reload", Panel1);
  ReloadButton->setObjectName("ReloadButton");
  ReloadButton->setGeometry(2, 1, 60, 23);
  BackButton = new QPushButton("<", Panel1);
  BackButton->setObjectName("BackButton");
  BackButton->setGeometry(64, 1, 25, 23);
  FwdButton = new QPushButton(">", Panel1);
  FwdButton->setObjectName("FwdButton");
  FwdButton->setGeometry(91, 1, 25, 23);
  Edit2 = new QLineEdit(Panel1);
  Edit2->setObjectName("Edit2");
  Edit2->setGeometry(120, 1, 250, 23);
  Edit3 = new QLineEdit(Panel1);
  Edit3->setObjectName("Edit3");
  Edit3->setGeometry(374, 1, 220, 23);
  Button1 = new QPushButton("Go", Panel1);
  Button1->setObjectName("Button1");
  Button1->setGeometry(598, 1, 40, 23);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // The address panel starts hidden; Button1Click reads its second text box.
  Panel1->hide();

  Panel2 = new QFrame(client);
  Panel2->setObjectName("Panel2");
  // Pinned to the bottom edge. For a client height of 503 it starts at y 480, just below the
  // 480-pixel picture.
  Panel2->setGeometry(0, ClientHeight - kPanel2Height, ClientWidth, kPanel2Height);
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  SetPlainBackground(Panel2);
  Panel2->setAutoFillBackground(true);
  Panel2Text = new QLabel(Panel2);
  Panel2Text->setObjectName("Panel2Text");
  // The text stops short of the right edge by 158 pixels, the progress bar's 150 plus margins.
  Panel2Text->setGeometry(4, 2, ClientWidth - kProgressWidth - 8, kPanel2Height - 4);
  Panel2Text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ProgressBar = new QProgressBar(Panel2);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setGeometry(ClientWidth - kProgressWidth - 2, 2, kProgressWidth, kPanel2Height - 4);
  ProgressBar->setTextVisible(false);
  ProgressBar->hide();
}

void TForm1::CreateTray() {
  PopupMenuTray = new QMenu(this);
  PopupMenuTray->setObjectName("PopupMenuTray");
  MenuItem3 = PopupMenuTray->addAction(QIcon(ProductLogo(16)), "&Brindlewick Vellorin");
  MenuItem8 = PopupMenuTray->addAction("&Refresh");
  MenuItem6 = PopupMenuTray->addAction("&Settings...");
  PopupMenuTray->addSeparator();
  MenuItem5 = PopupMenuTray->addAction("E&xit");
  connect(MenuItem3, &QAction::triggered, this, [this] { MenuItem3Click(); });
  connect(MenuItem8, &QAction::triggered, this, [this] { MenuItem8Click(); });
  connect(MenuItem6, &QAction::triggered, this, [this] { MenuItem6Click(); });
  connect(MenuItem5, &QAction::triggered, this, [this] { MenuItem5Click(); });

  TrayIcon1 = new QSystemTrayIcon(ProgramIcon(), this);
  TrayIcon1->setObjectName("TrayIcon1");
  TrayIcon1->setContextMenu(PopupMenuTray);
  connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
    // Only a double click is handled here; other activations are ignored.
    if (r == QSystemTrayIcon::DoubleClick) TrayIcon1DblClick();
  });
  TrayIcon1->show();
}

void TForm1::FormCreate() {
  Refresher();
  FrameViewer->SetHistoryMaxCount(6);
  // Dropped files go to DropFiles; the title hint window and the frame viewer's events.
  setAcceptDrops(true);
  ConnectFrameViewer();
}

void TForm1::FormShow() {
  // While a download runs, FormShow stores itself to run again after it.
  if (WaitForDownload([this] { FormShow(); })) return;
  const StoreSettings settings = LoadStoreSettings(FProgramDir);
  const TProgramFiles files = ProgramFiles(FProgramDir);
  // With no server address nothing is downloaded: the page named by files.MissingPage() loads,
  // then the start document.
  if (settings.Uri.empty()) {
    FrameViewer->LoadFromFile(files.MissingPage());
    LoadStartDocument();
    return;
  }
  const std::string dashboard = files.DashboardFile();
  // The dashboard loads only after its file is fully written. The start document may then replace
  // it.
  DownloadFile(DashboardAddress(settings), dashboard, [this, dashboard] {
    FrameViewer->LoadFromFile(dashboard);
    LoadStartDocument();
  });
}

void TForm1::LoadStartDocument() {
  // Only the first command-line argument is used.
  if (!FParams.empty()) {
    FrameViewer->LoadFromFile(CommandLineDocument(FParams.front()));
    return;
  }
  // demo.htm is looked for beside the program, then one folder up. If neither exists, the current
  // page stays.
  for (const std::string& demo : {FProgramDir + "/demo.htm", FProgramDir + "/../demo.htm"}) {
    if (FileExists(demo)) {
      FrameViewer->LoadFromFile(demo);
      return;
    }
  }
}

bool TForm1::WaitForDownload(std::function<void()> action) {
  if (!FFetch.Running()) return false;
  // Overwrites any action already waiting, so only the latest request runs after the download.
  FAfterDownload = std::move(action);
  return true;
}

void TForm1::DownloadFile(const std::string& address, const std::string& fileName, std::function<void()> then) {
  // The whole step is deferred, so the file is not truncated while a running download will still
  // write to it.
  if (WaitForDownload([this, address, fileName, then] { DownloadFile(address, fileName, then); })) return;
  // Shared so that the callback, which runs after this function has returned, keeps the open file.
  auto file = std::make_shared<QFile>(QFile::decodeName(fileName.c_str()));
  // Truncated before the transfer starts. A failure here throws before anything is fetched.
  if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EDownloadError("Cannot create file \"" + fileName + "\". " + file->errorString().toStdString());
  FFetch.Start(FHttp, address, this, [this, file, fileName, then = std::move(then)](TFetchedPage page) {
    // Whatever waited for this download runs after it, also when the steps below fail.
    if (auto waiting = std::exchange(FAfterDownload, {}))
      QMetaObject::invokeMethod(this, std::move(waiting), Qt::QueuedConnection);
    auto write = [&](const char* data, qint64 size) { return file->write(data, size) == size; };
    // An unanswered fetch writes no body but still gets the tail, so the file then holds just
    // "</body></html>".
    bool written = !page.Answered || write(page.Body.data(), qint64(page.Body.size()));
    written = written && write(DashboardTail, qint64(sizeof DashboardTail - 1)) && file->flush();
    // Read before close(), so the message describes the failed write.
    const QString reason = file->errorString();
    file->close();
    if (!written) throw EDownloadError("Cannot write file \"" + fileName + "\". " + reason.toStdString());
    // Replaced only after a successful write. When the write fails, the previous pictures stay.
    FPictures = std::move(page.Images);
    then();
  });
}

void TForm1::FormClose() { QCoreApplication::quit(); }

void TForm1::Button1Click() { Go(Edit3->text().toStdString()); }

void TForm1::Go(const std::string& address) {
  if (WaitForDownload([this, address] { Go(address); })) return;
  const std::string dashboard = ProgramFiles(FProgramDir).DashboardFile();
  // Downloads into the same dashboard file as the start-up sequence, then shows it.
  DownloadFile(address, dashboard, [this, dashboard] { FrameViewer->LoadFromFile(dashboard); });
}

bool TForm1::HasActiveViewer() const { return FrameViewer->GetActiveViewer() != nullptr; }

void TForm1::File1Click() { Print1->setEnabled(HasActiveViewer()); }

void TForm1::Refresher() {
  // A keychain read waits in a local event loop, where a timer tick could call again.
  if (FInRefresher) return;
  FInRefresher = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FInRefresher};

  const StoreSettings settings = LoadStoreSettings(FProgramDir);
  if (settings.Uri.empty()) return;
  const std::string token = AccessToken(settings.ApiKey, settings.Secret, CheckSalt);
  // A failed post counts as NoChange, so an unreachable server shows no popup.
  std::string reply = NoChange;
  std::string body;
  if (FHttp.Post(settings.Uri + "check.php", "application/x-www-form-urlencoded", "hash=" + token, body))
    reply = std::move(body);
  if (reply == NoChange) return;

  // Asked for at the screen's extent, the popup lands in the bottom-right corner.
  QScreen* screen = QGuiApplication::primaryScreen();
  // With no screen the extent is 0 × 0.
  const QSize extent = screen ? screen->geometry().size() : QSize(0, 0);
  PopupNotifier1->SetText(TPopupNotifier::TextFromBytes(reply));
  PopupNotifier1->ShowAtPos(extent.width(), extent.height());
}

void TForm1::FormWindowStateChange() {
  if (!(windowState() & Qt::WindowMinimized)) return;
  // Without a tray there would be no way back: then minimising just minimises.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  // The minimised flag is cleared before hiding, so showing the window again brings back a normal
  // window.
  setWindowState(windowState() & ~Qt::WindowMinimized);
  hide();
}

void TForm1::RestoreFromTray() {
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void TForm1::ShowSettings() {
  if (!FormSettings) return;
  FormSettings->show();
  FormSettings->raise();
  FormSettings->activateWindow();
}

QString TForm1::Panel2Caption() const { return Panel2Text->text(); }

void TForm1::SetPanel2Caption(const QString& text) { Panel2Text->setText(text); }

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) FormWindowStateChange();
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // NB: the sequence runs just after the window appears, from the event loop, where an
  // error it raises reaches the error box, and the window never waits for the server.
  if (!event->spontaneous()) QMetaObject::invokeMethod(this, [this] { FormShow(); }, Qt::QueuedConnection);
}

void TForm1::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  // Closing the main window quits the application, even while the tray icon is shown.
  FormClose();
}

}  // namespace app
