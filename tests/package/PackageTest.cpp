// The Debian package of this build: made with cpack, unpacked with dpkg -x into a scratch
// root, checked by the desktop's validators, and the program started from there with its
// settings in the user's configuration folder.

#include <algorithm>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <algorithm>
#include <iostream>
#include <set>
#include <sstream>

#include "app/AccessToken.h"
#include "app/Artwork.h"
#include "app/Autostart.h"
#include "app/ProgramFiles.h"
#include "app/TestShop.h"
#include "app/WindowTest.h"

namespace {

using apptest::WaitFor;

// The desktop id names the desktop entry, the metainfo file and every icon, so the package
// listing, the validators and the icon checks all have to agree on it.
const std::string kId = app::DesktopId;
// Both the package listing and the icon test loop over these sizes, so adding one means the
// package must also ship a PNG of that size at hicolor/NxN/apps.
const int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// Status stays -1 when the process fails to start, runs past its time limit and is killed, or
// crashes, so any check for Status == 0 fails in all three cases.
struct TRun {
  int Status = -1;  // -1: did not start or did not end
  std::string Out, Err;
};

// Waits up to 10 s for the program to start, then up to ms for it to end; the 300000 ms default
// leaves room for cpack. Both output streams are read only after the process has stopped.
TRun RunProgram(const QString& program, const QStringList& args,
         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), int ms = 300000) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program, args);
  TRun r;
  if (!p.waitForStarted(10000)) {
    r.Err = program.toStdString() + " did not start";
    return r;
  }
  if (!p.waitForFinished(ms)) {
    // On a timeout the process is killed and waited on briefly, so whatever it wrote can still be
    // read below while Status keeps -1.
    p.kill();
    p.waitForFinished(5000);
  } else if (p.exitStatus() == QProcess::NormalExit) {
    r.Status = p.exitCode();
  }
  r.Out = p.readAllStandardOutput().toStdString();
  r.Err = p.readAllStandardError().toStdString();
  return r;
}

// Splits on '\n' only: a last line without a newline is still returned, empty text gives no lines,
// and any '\r' stays on the end of its line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The package is built and unpacked once for the whole suite into static pointers. Each test's
// SetUp then asserts on them, so a failed build shows up as a failure in every case rather than as
// a crash.
class Package : public ::testing::Test {
 protected:
  // Built and unpacked once for all cases.
  static void SetUpTestSuite() {
    // The scratch directory holds both the cpack output and the unpacked root; deleting it in
    // TearDownTestSuite removes them.
    FScratch = new QTemporaryDir;
    const QString out = FScratch->path() + "/out";
    const TRun cpack = RunProgram(VELLORIN_CPACK_COMMAND, {"-G", "DEB", "--config", VELLORIN_BUILD_DIR "/CPackConfig.cmake", "-B", out});
    std::cout << cpack.Out << cpack.Err;
    const QStringList debs = QDir(out).entryList({"*.deb"}, QDir::Files);
    // Anything but exactly one .deb, or a nonzero cpack status, leaves FDeb and FRoot null.
    if (cpack.Status != 0 || debs.size() != 1) return;
    FDeb = new QString(out + "/" + debs[0]);
    FRoot = new std::string(FScratch->path().toStdString() + "/root");
    const TRun unpack = RunProgram("dpkg", {"-x", *FDeb, QString::fromStdString(*FRoot)});
    std::cout << unpack.Out << unpack.Err;
    // The root is cleared rather than deleted so that SetUp can tell a failed unpack from a
    // missing package.
    if (unpack.Status != 0) FRoot->clear();
  }
  static void TearDownTestSuite() {
    delete FDeb;
    delete FRoot;
    delete FScratch;
  }

  // FDeb is asserted first because FRoot is always null when FDeb is; the second assertion would
  // otherwise dereference null.
  void SetUp() override {
    ASSERT_NE(FDeb, nullptr) << "cpack made no package";
    ASSERT_FALSE(FRoot->empty()) << "dpkg -x failed";
  }

  // Maps a path inside the package, e.g. "usr/bin/vellorin", to its place under the unpacked root;
  // usable only after SetUp has passed.
  static QString Installed(const std::string& path) { return QString::fromStdString(*FRoot + "/" + path); }

  static inline QTemporaryDir* FScratch = nullptr;
  static inline QString* FDeb = nullptr;
  static inline std::string* FRoot = nullptr;
};

TEST_F(Package, HoldsTheProgramsAndTheirDesktopFiles) {
  // dpkg-deb --contents prints one tar-style line per entry: mode, owner/group, size, date, time
  // and path.
  const TRun list = RunProgram("dpkg-deb", {"--contents", *FDeb});
  ASSERT_EQ(list.Status, 0) << list.Err;
  std::cout << "Files of " << QFileInfo(*FDeb).fileName().toStdString() << ":\n" << list.Out;

  // path -> mode and owner, for the files (not folders) of the package.
  std::map<std::string, std::string> files;
  for (const std::string& line : Lines(list.Out)) {
    std::istringstream fields(line);
    std::string mode, owner, size, date, time, path;
    fields >> mode >> owner >> size >> date >> time >> path;
    // Skips blank lines and directories, whose mode starts with 'd'.
    if (mode.empty() || mode[0] == 'd') continue;
    // Listed paths start with "./", so cutting through the first '/' turns "./usr/bin/vellorin"
    // into "usr/bin/vellorin".
    files[path.substr(path.find('/') + 1)] = mode + " " + owner;
  }
  // The map is compared as a whole, so an extra file, a different mode or a different owner fails
  // just as a missing file does.
  std::map<std::string, std::string> want = {
      {"usr/bin/vellorin", "-rwxr-xr-x root/root"},
      {"usr/bin/vellorin-tool", "-rwxr-xr-x root/root"},
      {"usr/share/vellorin/cache/missing.html", "-rw-r--r-- root/root"},
      {"usr/share/applications/" + kId + ".desktop", "-rw-r--r-- root/root"},
      {"usr/share/metainfo/" + kId + ".metainfo.xml", "-rw-r--r-- root/root"},
      {"usr/share/icons/hicolor/scalable/apps/" + kId + ".svg", "-rw-r--r-- root/root"},
      {"usr/share/man/man1/vellorin.1.gz", "-rw-r--r-- root/root"},
      {"usr/share/man/man1/vellorin-tool.1.gz", "-rw-r--r-- root/root"},
  };
  // Adds one PNG per size, e.g. "usr/share/icons/hicolor/16x16/apps/<id>.png".
  for (int size : kIconSizes)
    want["usr/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/" + kId + ".png"] =
        "-rw-r--r-- root/root";
  EXPECT_EQ(files, want);
}

TEST_F(Package, DependsOnThePackagesOfTheLibrariesItLinks) {
  // Prints the named control fields as "Name: value" lines.
  const TRun fields = RunProgram("dpkg-deb", {"--field", *FDeb, "Package", "Version", "Depends"});
  ASSERT_EQ(fields.Status, 0) << fields.Err;
  std::cout << fields.Out;
  // The trailing newline makes the match exact, so a package named "vellorin-tool" would not pass.
  EXPECT_NE(fields.Out.find("Package: vellorin\n"), std::string::npos);
  EXPECT_NE(fields.Out.find("Version: " VELLORIN_VERSION "\n"), std::string::npos);

  // Names of the packages depended on, without versions.
  std::set<std::string> depends;
  // 9 is the length of "Depends: "; only the rest of that one line is split below.
  const std::string line = fields.Out.substr(fields.Out.find("Depends: ") + 9);
  const QStringList items = QString::fromStdString(line.substr(0, line.find('\n'))).split(',');
  // Keeps the first word of each item, so "libc6 (>= 2.34)" becomes "libc6".
  for (const QString& item : items) depends.insert(item.trimmed().section(' ', 0, 0).toStdString());
  // Found from the linked libraries (by dpkg-shlibdeps), and those loaded at run time.
  for (const char* name : {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6keychain1",
                           "libcurl4", "libssl3", "libjpeg62-turbo", "libpng16-16", "qt6-qpa-plugins",
                           "fonts-liberation2"}) {
    EXPECT_EQ(depends.count(name), 1u) << name;
  }
  // Versioned as the symbols in use ask, not by hand.
  EXPECT_TRUE(QString::fromStdString(line).contains(QRegularExpression("libqt6widgets6 \\(>= [0-9.]+\\)")));
}

TEST_F(Package, DesktopEntryAndMetainfoPassTheValidators) {
  const QString desktop = Installed("usr/share/applications/" + kId + ".desktop");
  // desktop-file-validate must both succeed and print nothing, so hints and warnings fail the test
  // as well as errors.
  const TRun entry = RunProgram("desktop-file-validate", {desktop});
  std::cout << "desktop-file-validate: status " << entry.Status << "\n" << entry.Out << entry.Err;
  EXPECT_EQ(entry.Status, 0);
  EXPECT_EQ(entry.Out + entry.Err, "");

  const QString metainfo = Installed("usr/share/metainfo/" + kId + ".metainfo.xml");
  // --no-net skips checks that need the network; the test fails on any "E: " or "W: " line even
  // when the exit status is 0.
  const TRun meta = RunProgram("appstreamcli", {"validate", "--no-net", metainfo});
  std::cout << "appstreamcli validate --no-net: status " << meta.Status << "\n" << meta.Out << meta.Err;
  EXPECT_EQ(meta.Status, 0);
  EXPECT_EQ(meta.Out.find("E: "), std::string::npos);
  EXPECT_EQ(meta.Out.find("W: "), std::string::npos);

  // The entry starts an installed program and names an installed icon; the metainfo
  // launches the entry.
  const std::string text = apptest::ReadFile(desktop.toStdString());
  // Anchoring on the newline keeps "TryExec=" from matching. (\S+) takes the program up to the
  // first space, e.g. "vellorin" from "Exec=vellorin %U", and that name is then looked for under
  // usr/bin.
  const QRegularExpressionMatch exec = QRegularExpression("\nExec=(\\S+)").match(QString::fromStdString(text));
  ASSERT_TRUE(exec.hasMatch()) << text;
  EXPECT_TRUE(QFileInfo(Installed("usr/bin/" + exec.captured(1).toStdString())).isExecutable()) << text;
  // The icon must be named exactly by the desktop id, matching the themed icon files the package
  // ships.
  EXPECT_NE(text.find("\nIcon=" + kId + "\n"), std::string::npos) << text;
  EXPECT_NE(apptest::ReadFile(metainfo.toStdString()).find("<launchable type=\"desktop-id\">" + kId + ".desktop<"),
            std::string::npos);
}

TEST_F(Package, IconsAreTheProgramsOwnLogoAtEverySize) {
  for (int size : kIconSizes) {
    SCOPED_TRACE(size);
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const QImage icon(Installed("usr/share/icons/hicolor/" + name + "/apps/" + kId + ".png"));
    // A missing or unreadable file loads as a null image of size 0x0 and stops the loop here.
    ASSERT_EQ(icon.size(), QSize(size, size));
    EXPECT_TRUE(icon.hasAlphaChannel());
    // The comparison is pixel-exact; converting both sides to ARGB32 keeps a difference of storage
    // format from counting.
    EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32),
              app::ProductLogo(size).toImage().convertToFormat(QImage::Format_ARGB32));
  }

  // The scalable icon draws the same shapes: rendered at 256 pixels, it matches the
  // painted logo but for a few antialiased edge pixels.
  QSvgRenderer svg(Installed("usr/share/icons/hicolor/scalable/apps/" + kId + ".svg"));
  ASSERT_TRUE(svg.isValid());
  // A 0..256 view box renders one-to-one onto the 256-pixel image below.
  EXPECT_EQ(svg.viewBox(), QRect(0, 0, 256, 256));
  QImage drawn(256, 256, QImage::Format_ARGB32);
  // A new QImage is not initialised, so it is cleared to transparent; places the SVG leaves
  // unpainted then compare as alpha 0.
  drawn.fill(Qt::transparent);
  QPainter p(&drawn);
  svg.render(&p);
  // The painter is ended before the pixels are read.
  p.end();
  const QImage logo = app::ProductLogo(256).toImage().convertToFormat(QImage::Format_ARGB32);
  int differing = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const QRgb a = drawn.pixel(x, y), b = logo.pixel(x, y);
      const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
      // A pixel counts as different when any channel is more than 16 out of 255 apart.
      if (d > 16) ++differing;
    }
  // 256 * 256 / 1000 is 65 in integer division, so at most 64 of the 65536 pixels may differ.
  EXPECT_LT(differing, 256 * 256 / 1000);
  // A failing render is saved to the working directory so it can be inspected.
  if (differing >= 256 * 256 / 1000) drawn.save("scalable-icon-actual.png");
}

TEST_F(Package, ManualPagesRenderWithoutWarningsAndTheToolsPageHasEverySubcommand) {
  for (const char* page : {"vellorin.1.gz", "vellorin-tool.1.gz"}) {
    SCOPED_TRACE(page);
    // gzip's output is piped into groff. -ww turns on all warnings and -z discards the formatted
    // output, so only groff's error stream is checked.
    QProcess unzip, groff;
    unzip.setStandardOutputProcess(&groff);
    unzip.start("gzip", {"-dc", Installed(std::string("usr/share/man/man1/") + page)});
    groff.start("groff", {"-man", "-Tutf8", "-ww", "-z"});
    // gzip is waited on first; groff ends once its piped input closes.
    ASSERT_TRUE(unzip.waitForFinished(30000));
    ASSERT_TRUE(groff.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0);
    EXPECT_EQ(groff.exitCode(), 0);
    EXPECT_EQ(groff.readAllStandardError().toStdString(), "");
  }

  // Every subcommand that the installed tool lists has its own part in the manual page.
  const TRun help = RunProgram(Installed("usr/bin/vellorin-tool"), {"--help"});
  ASSERT_EQ(help.Status, 0) << help.Err;
  QProcess unzip;
  unzip.start("gzip", {"-dc", Installed("usr/share/man/man1/vellorin-tool.1.gz")});
  ASSERT_TRUE(unzip.waitForFinished(30000));
  const std::string man = unzip.readAllStandardOutput().toStdString();
  int subcommands = 0;
  // A subcommand line in the help is exactly two spaces, a lowercase name, then two spaces; lines
  // indented any other way are ignored.
  const QRegularExpression listed("^  ([a-z][a-z0-9-]*)  ");
  for (const std::string& line : Lines(help.Out)) {
    const QRegularExpressionMatch m = listed.match(QString::fromStdString(line));
    if (!m.hasMatch()) continue;
    ++subcommands;
    const std::string name = m.captured(1).toStdString();
    // Each listed name needs a subsection heading whose quoted title starts with the name and a
    // space.
    EXPECT_NE(man.find("\n.SS \"" + name + " "), std::string::npos) << name << " is not in the manual page";
  }
  // Requiring at least four matches keeps a change in the help layout from passing with nothing
  // checked.
  EXPECT_GE(subcommands, 4) << help.Out;
}

TEST_F(Package, TheInstalledProgramRunsWithItsSettingsInTheUsersFolder) {
  for (const char* program : {"vellorin", "vellorin-tool"}) {
    // --version must print exactly "<program> <version>\n" on standard output.
    const TRun version = RunProgram(Installed(std::string("usr/bin/") + program), {"--version"});
    EXPECT_EQ(version.Status, 0) << program << ": " << version.Err;
    EXPECT_EQ(version.Out, std::string(program) + " " VELLORIN_VERSION "\n");
  }

  // The installed layout sends each user's files to the XDG folders; the shipped page is
  // found among the shared files.
  const std::string bin = *FRoot + "/usr/bin";
  // A temporary home keeps the program's files out of the real user's folders, and it is removed
  // at the end of the test.
  QTemporaryDir home;
  const std::string config = home.path().toStdString() + "/xdg-config";
  const std::string cache = home.path().toStdString() + "/xdg-cache";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home.path());
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(config));
  env.insert("XDG_CACHE_HOME", QString::fromStdString(cache));
  // The lookup reads the child's environment, not this process's, so paths are resolved as the
  // started program will see them; an unset variable gives nullopt.
  const app::TProgramFiles files = app::ProgramFiles(bin, [&](const char* name) -> std::optional<std::string> {
    if (!env.contains(name)) return std::nullopt;
    return env.value(name).toStdString();
  });
  // The unpacked usr/bin has to be taken as the installed, per-user layout, which puts the
  // settings under XDG_CONFIG_HOME/vellorin.
  EXPECT_TRUE(files.PerUser);
  EXPECT_EQ(files.ConfigFile(), config + "/vellorin/configure.ini");
  // The page path must name a file that actually exists among the unpacked shared files.
  EXPECT_TRUE(QFileInfo(QString::fromStdString(files.MissingPage())).isFile()) << files.MissingPage();

  // Settings in the user's folder that point at the test shop: the check at start-up
  // reaches it with the token made from them, and its news pops up.
  apptest::TTestShop shop;
  ASSERT_TRUE(shop.Started());
  shop.SetMode("sale");
  QDir().mkpath(QString::fromStdString(config + "/vellorin"));
  // Writes a [brix] section with CRLF line endings holding the test shop's user, secret and URL.
  apptest::WriteFile(config + "/vellorin/configure.ini", "[brix]\r\nbrixUser=" + shop.User + "\r\nbrixPass=" +
                                                             shop.Secret + "\r\nbrixURI=" + shop.Url() + "\r\n");
  QProcess program;
  program.setProcessEnvironment(env);
  // The program's output goes straight to the test's own output and is not buffered here.
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start(Installed("usr/bin/vellorin"), {});
  ASSERT_TRUE(program.waitForStarted(5000));

  // Waits up to 15 s for the window whose title matches exactly, which is the pop-up the shop's
  // news causes.
  ASSERT_TRUE(WaitFor([&] { return !apptest::VisibleWindow("^Brindlewick$").empty(); }, 15000));
  // Besides the check, the main window fetches the dashboard (and its pictures).
  const std::string check = "POST\t/check.php\tapplication/x-www-form-urlencoded\thash=" +
                            app::AccessToken(shop.User, shop.Secret, app::CheckSalt);
  const std::vector<std::string> requests = shop.Requests();
  // The requests are taken once the pop-up shows, and the check has to appear exactly once among
  // them, not repeated.
  EXPECT_EQ(std::count(requests.begin(), requests.end(), check), 1) << ::testing::PrintToString(requests);
  std::string main;
  // The lambda stores the found window so that ExitFromFileMenu can use it below.
  ASSERT_TRUE(WaitFor([&] { return !(main = apptest::VisibleWindow("^Brindlewick Vellorin$")).empty(); }, 15000));
  EXPECT_TRUE(QFileInfo(QString::fromStdString(cache + "/vellorin")).isDir());
  // The dashboard is stored in the user's cache folder.
  const QString dashboard = QString::fromStdString(cache + "/vellorin/index.html");
  // 14 is the length of "</body></html>", so the wait ends only once the file holds more than
  // those closing tags alone.
  ASSERT_TRUE(WaitFor([&] { return QFileInfo(dashboard).size() > 14; }, 15000));
  QFile stored(dashboard);
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  EXPECT_TRUE(stored.readAll().endsWith("</body></html>"));
  // Nothing may be created beside the installed program, because the per-user layout writes only
  // into the XDG folders.
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(bin + "/config")));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(bin + "/cache")));

  // Quitting through the menu is a normal shutdown, which the checks below expect to end with exit
  // code 0.
  apptest::ExitFromFileMenu(main);
  ASSERT_TRUE(WaitFor([&] { return program.state() == QProcess::NotRunning; }, 10000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
