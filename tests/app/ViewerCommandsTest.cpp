// The main window's commands around the viewer, shown for real under Xvfb: the Edit menu,
// the find dialog, copying to the system clipboard, the right-click menu with its image
// commands, clicks on form controls, include directives, form results and the about window.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "app/AboutForm2.h"
#include "app/FindDialog.h"
#include "app/ImageForm.h"
#include "app/MainWindow.h"
#include "app/SubmitForm.h"
#include "app/TestShop.h"
#include "app/WindowTest.h"
#include "frameviewer/TFrameViewer.h"
#include "layout/TSectionList.h"
#include "viewer/THTMLViewer.h"

namespace {

using app::TForm1;
using apptest::TErrorBoxWatcher;
using apptest::TProgramDir;
using apptest::WaitFor;
using apptest::WriteFile;

// The main window without settings (no change check, the missing-configuration page first),
// shown, then showing a document of the test's own.
class ViewerCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The form is built on the fixture's program folder before each test.
    Form = std::make_unique<TForm1>(Dir.Path());
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    // Waiting for the missing-configuration page means the startup load is done, so it cannot
    // replace a page the test loads later.
    ASSERT_TRUE(WaitFor([&] { return Form->FrameViewer->GetCurrentFile() == Dir.MissingPage(); }));
  }
  // The window is destroyed here, before the fixture's folder goes away.
  void TearDown() override { Form.reset(); }

  std::string File(const std::string& name) const { return Dir.Path() + "/" + name; }
  // Writes the page and shows it in the main window.
  void Show(const std::string& name, const std::string& html) {
    WriteFile(File(name), html);
    Form->FrameViewer->LoadFromFile(File(name));
    // The load has finished by the time LoadFromFile returns, so the current file is already the
    // new one.
    ASSERT_EQ(Form->FrameViewer->GetCurrentFile(), File(name));
    // repaint paints at once, so the form controls are in place before the test looks for them.
    Viewer()->PaintPanel()->repaint();  // places the form controls
  }
  engine::THTMLViewer* Viewer() const { return Form->FrameViewer->GetActiveViewer(); }
  // The document's whole text (the selection is emptied again).
  std::u16string DocumentText() {
    Viewer()->SelectAll();
    const std::u16string text = Viewer()->SelText();
    // Setting both ends to 0 empties the selection, so later checks start without one.
    Viewer()->SectionList().SelE = Viewer()->SectionList().SelB = 0;
    return text;
  }
  // The windows of a kind that the main window owns (found by name: they have no meta-object
  // of their own).
  template <class T>
  std::vector<T*> Windows(const char* name) {
    std::vector<T*> out;
    // Windows are matched by object name; dynamic_cast drops any widget of that name that is of
    // another type.
    for (QWidget* w : Form->findChildren<QWidget*>(name))
      if (auto* t = dynamic_cast<T*>(w)) out.push_back(t);
    return out;
  }
  // The panel point of a character position, a little inside its line.
  QPoint PointOf(int pos) {
    int x = 0, y = 0;
    EXPECT_TRUE(Viewer()->DisplayPosToXY(pos, x, y));
    // DisplayPosToXY gives document coordinates; subtracting ScrollPos moves them to the panel,
    // and 2 right and 4 down lands inside the character. For example, (10, 50) with no scrolling
    // gives (12, 54).
    return QPoint(x + 2, y - Viewer()->ScrollPos() + 4);
  }
  // Right-clicks the panel at p; inspect runs while the menu is open, then the menu closes.
  void RightClick(QPoint p, std::function<void()> inspect) {
    QWidget* panel = Viewer()->PaintPanel();
    // The cursor is moved there too, so anything that reads the mouse position sees the click
    // point.
    QCursor::setPos(panel->mapToGlobal(p));
    bool inspected = false;
    // The timer is set before the click so it fires while the menu is open, checks it, runs
    // inspect and closes the menu.
    QTimer::singleShot(200, [&] {
      EXPECT_TRUE(Form->PopupMenu->isVisible());
      inspect();
      inspected = true;
      Form->PopupMenu->close();
    });
    QTest::mouseClick(panel, Qt::RightButton, {}, p);
    // Fails when the menu did not open or the inspection had not run by the time the click
    // returned.
    EXPECT_TRUE(inspected);
  }
  struct TMenuState {
    bool View, CopyImage, OpenNew;
    // The defaulted equality compares all three enabled flags in one EXPECT_EQ.
    friend bool operator==(const TMenuState&, const TMenuState&) = default;
  };
  TMenuState MenuState() const {
    return {Form->ViewImage->isEnabled(), Form->CopyImagetoclipboard->isEnabled(), Form->OpenInNewWindow->isEnabled()};
  }

  TProgramDir Dir{true, true};
  std::unique_ptr<TForm1> Form;
};

TEST_F(ViewerCommandsTest, EditMenuFollowsTheSelection) {
  Show("page.htm", "<p>Some text to select</p>");
  // Edit1Click sets the items' enabled state from the selection; with nothing selected, only Copy
  // is off.
  Form->Edit1Click();
  EXPECT_FALSE(Form->Copy1->isEnabled());
  EXPECT_TRUE(Form->Find1->isEnabled());
  EXPECT_TRUE(Form->SelectAll1->isEnabled());

  Form->SelectAll1->trigger();
  EXPECT_EQ(Viewer()->SelText(), u"Some text to select");
  Form->Edit1Click();
  EXPECT_TRUE(Form->Copy1->isEnabled());

  // Closed, the menu leaves "&Copy" on for its shortcut.
  Viewer()->SectionList().SelE = Viewer()->SectionList().SelB;
  Form->Edit1->popup(Form->mapToGlobal(QPoint(20, 20)));
  ASSERT_TRUE(WaitFor([&] { return Form->Edit1->isVisible(); }));
  // While open with no selection, the menu has Copy off.
  EXPECT_FALSE(Form->Copy1->isEnabled());
  Form->Edit1->close();
  EXPECT_TRUE(Form->Copy1->isEnabled());
}

TEST_F(ViewerCommandsTest, CopyPutsTextAndHtmlOnTheSystemClipboard) {
  // The clipboard is filled first, so the check that it keeps its old content means something.
  QGuiApplication::clipboard()->setText("old");
  Show("copy.htm", "<html><body><p>Fish &amp; chips</p><p>Peas</p></body></html>");
  // Nothing selected: the clipboard keeps what it had.
  Form->Copy1->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "old");

  Form->SelectAll1->trigger();
  Form->Copy1->trigger();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  // Paragraphs are joined with CR LF in the plain text, and the entity &amp; comes out as &.
  EXPECT_EQ(data->text(), "Fish & chips\r\nPeas");
  const QByteArray html = data->data("text/html");
  // The HTML flavour uses the CF_HTML layout: a header with Version, the StartHTML offsets and
  // SourceURL, followed by the markup.
  EXPECT_TRUE(html.startsWith("Version:1.0\r\nStartHTML:")) << html.toStdString();
  EXPECT_TRUE(html.contains("\r\nSourceURL:file://" + QByteArray::fromStdString(File("copy.htm")) + "\r\n"));
  // The fragment markers sit inside the first and last paragraphs, around exactly what was
  // selected.
  EXPECT_TRUE(html.endsWith("<p><!--StartFragment-->Fish &amp; chips</p><p>Peas<!--EndFragment-->"))
      << html.toStdString();
}

TEST_F(ViewerCommandsTest, FindDialogFindsForwardAndBackwardAndSaysWhenNothingIsLeft) {
  // Sections: "apple one " at 0, "Apple two " at 10, "apple three" at 20.
  Show("find.htm", "<p>apple one</p><p>Apple two</p><p>apple three</p>");
  Form->Find1->trigger();
  app::TFindDialog* dialog = Form->FindDialog;
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  EXPECT_TRUE(dialog->Down());
  // The whole-word option is hidden and disabled, so searches match inside words too.
  EXPECT_TRUE(dialog->WholeWord->isHidden());
  EXPECT_FALSE(dialog->WholeWord->isEnabled());
  dialog->SetFindText(u"apple");

  struct Step {
    const char* name;
    bool matchCase, up;
    int selStart;  // -1: not found
  };
  // Traced: from no selection the first match is at 0, then "Apple" at 10 when case is ignored,
  // then 20 with case on; searching up from 20 finds the same match again, then skips "Apple" and
  // finds 0, and nothing lies before that.
  const Step steps[] = {
      {"first, any case", false, false, 0},   {"next, any case", false, false, 10},
      {"next, case", true, false, 20},        {"back over the same", true, true, 20},
      {"back, skipping Apple", true, true, 0}, {"nothing before", true, true, -1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    dialog->MatchCaseBox->setChecked(s.matchCase);
    (s.up ? dialog->UpButton : dialog->DownButton)->setChecked(true);
    // The start is kept so the not-found step can check that the selection did not move.
    const int before = Viewer()->SelStart();
    TErrorBoxWatcher boxes;
    QTest::mouseClick(dialog->FindNextButton, Qt::LeftButton);
    if (s.selStart < 0) {
      EXPECT_EQ(boxes.Messages, std::vector<std::string>{"No further occurances of \"apple\""});
      EXPECT_EQ(Viewer()->SelStart(), before);
    } else {
      EXPECT_TRUE(boxes.Messages.empty());
      EXPECT_EQ(Viewer()->SelStart(), s.selStart);
      // Only the match at 10 is spelt with a capital A.
      EXPECT_EQ(Viewer()->SelText(), s.selStart == 10 ? u"Apple" : u"apple");
    }
  }
}

TEST_F(ViewerCommandsTest, RightClickMenuFitsWhatIsUnderTheMouse) {
  // A single-colour 100 by 60 picture, so the viewer and the clipboard can be checked by size and
  // one pixel's colour.
  QImage picture(100, 60, QImage::Format_RGB32);
  picture.fill(QColor(200, 30, 40));
  ASSERT_TRUE(picture.save(QString::fromStdString(File("pic.png"))));
  WriteFile(File("other.htm"), "<p>Other</p>");
  // The picture first (at the top left), then a link to a page that exists, one to a page
  // that does not, and plain text.
  Show("menu.htm",
       "<p><img src=\"pic.png\" width=\"100\" height=\"60\"></p>"
       "<p><a href=\"other.htm#middle\">Existing</a></p><p><a href=\"gone.htm\">Missing</a></p><p>Plain words</p>");
  const std::u16string text = DocumentText();
  // Adding 1 aims at the word's second character, inside the word rather than on its edge.
  auto at = [&](std::u16string_view word) { return PointOf(int(text.find(word)) + 1); };

  // A link to an existing page turns on only the command to open it in a new window.
  RightClick(at(u"Existing"), [&] { EXPECT_EQ(MenuState(), (TMenuState{false, false, true})); });
  // NewWindowFile holds the link's full path with its fragment kept.
  EXPECT_EQ(Form->NewWindowFile, File("other.htm") + "#middle");
  RightClick(at(u"Missing"), [&] { EXPECT_EQ(MenuState(), (TMenuState{false, false, false})); });
  // The missing page leaves the command off but is still recorded in NewWindowFile.
  EXPECT_EQ(Form->NewWindowFile, File("gone.htm"));

  // A word shows in a hint above the mouse while the menu is open.
  const QPoint words = at(u"words");
  RightClick(words, [&] {
    EXPECT_EQ(MenuState(), (TMenuState{false, false, false}));
    ASSERT_NE(Form->ClickWordHint, nullptr);
    auto* hint = qobject_cast<QLabel*>(Form->ClickWordHint);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), "words");
    const QPoint mouse = Viewer()->PaintPanel()->mapToGlobal(words);
    // The hint starts 20 pixels right of the mouse and ends 15 above it: a mouse at (300, 200)
    // gives left 320 and bottom 184, so bottom()+1 is 185.
    EXPECT_EQ(hint->geometry().left(), mouse.x() + 20);
    EXPECT_EQ(hint->geometry().bottom() + 1, mouse.y() - 15);
    // The hint is as wide as the word's text plus 10.
    EXPECT_EQ(hint->width(), QFontMetrics(hint->font()).horizontalAdvance("words") + 10);
  });
  // Once the menu closes, the hint is gone and its pointer is null again.
  EXPECT_EQ(Form->ClickWordHint, nullptr);

  // The picture: view it and copy it from the menu.
  RightClick(QPoint(40, 30), [&] {
    EXPECT_EQ(MenuState(), (TMenuState{true, true, false}));
    Form->ViewImage->trigger();
    // Both image commands are triggered while the menu is still open.
    Form->CopyImagetoclipboard->trigger();
  });
  const std::vector<app::TImageForm*> views = Windows<app::TImageForm>("ImageForm");
  // Viewing the image once opens one image window owned by the main window.
  ASSERT_EQ(views.size(), 1);
  app::TImageForm* view = views.front();
  EXPECT_TRUE(view->isVisible());
  EXPECT_TRUE(view->windowTitle().isEmpty());
  EXPECT_TRUE(view->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(view->Image1->pixmap().size(), QSize(100, 60));
  EXPECT_EQ(view->height(), 60);
  // The window's outer frame is 130 wide for the 100-wide picture, while its height matches the
  // picture's 60.
  EXPECT_EQ(view->frameGeometry().width(), 130);
  EXPECT_EQ(view->Image1->pixmap().toImage().pixelColor(50, 30), QColor(200, 30, 40));
  const QImage copied = QGuiApplication::clipboard()->image();
  EXPECT_EQ(copied.size(), QSize(100, 60));
  EXPECT_EQ(copied.pixelColor(10, 10), QColor(200, 30, 40));
}

TEST_F(ViewerCommandsTest, ClicksOnControlsWithAClickTextShowMessages) {
  // A click text of "display" shows the control's value and state; any other text, including
  // "DISPLAY" in capitals, is shown as it stands.
  Show("controls.htm",
       "<form><input type=\"checkbox\" value=\"Gift wrap\" onclick=\"display\">"
       "<input type=\"radio\" name=\"r\" value=\"Express\" onclick=\"display\">"
       "<input type=\"button\" value=\"Hi\" onclick=\"Thanks for asking\">"
       "<input type=\"button\" value=\"Other\" onclick=\"DISPLAY\">"
       "<input type=\"text\" value=\"x\" onclick=\"display\"></form>");
  QWidget* panel = Viewer()->PaintPanel();
  QCheckBox* check = panel->findChild<QCheckBox*>();
  QRadioButton* radio = panel->findChild<QRadioButton*>();
  ASSERT_NE(check, nullptr);
  ASSERT_NE(radio, nullptr);
  QPushButton *hi = nullptr, *other = nullptr;
  // Of the two buttons, the one labelled Hi goes to hi and the other to other.
  for (QPushButton* b : panel->findChildren<QPushButton*>()) (b->text() == "Hi" ? hi : other) = b;
  ASSERT_NE(hi, nullptr);
  ASSERT_NE(other, nullptr);

  struct Case {
    const char* name;
    QWidget* widget;
    std::vector<std::string> messages;
  };
  // The check box is clicked twice, so the first case ticks it and the second unticks it.
  const Case cases[] = {
      {"check box on", check, {"Gift wrap is checked"}},
      {"check box off", check, {"Gift wrap is unchecked"}},
      {"radio button", radio, {"Express is checked"}},
      {"other text", hi, {"Thanks for asking"}},
      {"display in capitals is a text", other, {"DISPLAY"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TErrorBoxWatcher boxes;
    // 6 pixels from the left at half height lands on the check mark or radio circle.
    QTest::mouseClick(c.widget, Qt::LeftButton, {}, QPoint(6, c.widget->height() / 2));
    ASSERT_TRUE(WaitFor([&] { return !boxes.Messages.empty(); }, 2000));
    EXPECT_EQ(boxes.Messages, c.messages);
  }
}

TEST_F(ViewerCommandsTest, IncludeDirectivesInsertDateAndFiles) {
  WriteFile(File("part.txt"), "<b>included words</b>");
  Show("include.htm", "<p>A <!--#INCLUDE file=\"part.txt\"--> B</p><p><!--#date--></p>"
                      "<p>[<!--#include file=\"none.txt\"-->]</p><p>[<!--#echo var=x-->]</p>");
  const std::u16string text = DocumentText();
  // The date directive is expected in the system locale's short date format for today.
  const std::u16string today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdU16String();
  // The directive is matched in any case, and the included markup is parsed, so only its words
  // reach the text.
  EXPECT_NE(text.find(u"A included words B"), std::u16string::npos) << QString::fromStdU16String(text).toStdString();
  EXPECT_NE(text.find(today), std::u16string::npos);
  // A missing file and an unknown command insert nothing.
  const std::size_t empty = text.find(u"[]");
  ASSERT_NE(empty, std::u16string::npos);
  EXPECT_NE(text.find(u"[]", empty + 1), std::u16string::npos);
}

// A page includes files of the program's folder only: an absolute name, "..", or a link out
// of the folder insert nothing, even when the file they reach exists.
TEST_F(ViewerCommandsTest, IncludedFilesStayInTheProgramsFolder) {
  // The outside file sits beside the program folder, not in it.
  const std::string outside = Dir.Path() + "-outside.txt";
  WriteFile(outside, "secret words");
  std::filesystem::create_directory(File("sub"));
  WriteFile(File("sub/part.txt"), "inner words");
  // The link is inside the folder but points at the outside file.
  std::filesystem::create_symlink(outside, File("link.txt"));
  // The bare file name builds the ".." routes to the outside file.
  const std::string leaf = std::filesystem::path(outside).filename().string();
  Show("include.htm", "<p>[<!--#include file=\"sub/part.txt\"-->]</p>"
                      "<p>[<!--#include file=\"" + outside + "\"-->]</p>"
                      "<p>[<!--#include file=\"../" + leaf + "\"-->]</p>"
                      "<p>[<!--#include file=\"sub/../../" + leaf + "\"-->]</p>"
                      "<p>[<!--#include file=\"link.txt\"-->]</p>");
  const std::u16string text = DocumentText();
  // The outside file is removed once the text has been read, so it does not outlive the test.
  std::filesystem::remove(outside);
  EXPECT_NE(text.find(u"[inner words]"), std::u16string::npos) << QString::fromStdU16String(text).toStdString();
  // None of the four routes out of the folder may bring in the outside file's words.
  EXPECT_EQ(text.find(u"secret"), std::u16string::npos) << QString::fromStdU16String(text).toStdString();
}

TEST_F(ViewerCommandsTest, SubmittedFormsShowInTheResultsWindow) {
  Show("order.htm",
       "<form action=\"order.php\" method=\"post\"><input type=\"text\" name=\"qty\" value=\"3\">"
       "<input type=\"text\" name=\"colour\" value=\"red\"><input type=\"submit\" value=\"Send\"></form>");
  // The submit control is the page's only push button.
  QPushButton* send = Viewer()->PaintPanel()->findChild<QPushButton*>();
  ASSERT_NE(send, nullptr);
  QTest::mouseClick(send, Qt::LeftButton);
  // GetSubmitForm gives the results window that the submission filled.
  app::TSubmitForm* results = Form->GetSubmitForm();
  EXPECT_TRUE(results->isVisible());
  EXPECT_FALSE(results->isModal());
  EXPECT_EQ(results->windowTitle(), "Submit Results");
  EXPECT_EQ(results->size(), QSize(427, 273));
  EXPECT_EQ(results->ActionText->text(), "order.php");
  // The method is compared in lower case, so its case does not matter.
  EXPECT_EQ(results->MethodText->text().toLower(), "post");
  auto items = [&] {
    QStringList out;
    for (int i = 0; i < results->ResultBox->count(); ++i) out << results->ResultBox->item(i)->text();
    return out;
  };
  // Fields are listed as name=value in page order; the unnamed submit button adds no entry.
  EXPECT_EQ(items(), (QStringList{"qty=3", "colour=red"}));

  // A second submission replaces the results in the same window.
  QLineEdit* qty = Viewer()->PaintPanel()->findChild<QLineEdit*>();
  ASSERT_NE(qty, nullptr);
  qty->setText("7");
  QTest::mouseClick(send, Qt::LeftButton);
  // The second submission reuses the same results window.
  EXPECT_EQ(Form->GetSubmitForm(), results);
  EXPECT_EQ(items(), (QStringList{"qty=7", "colour=red"}));
  QTest::mouseClick(results->CloseButton, Qt::LeftButton);
  EXPECT_FALSE(results->isVisible());
}

TEST_F(ViewerCommandsTest, EveryAboutClickOpensAnAboutWindow) {
  Form->About1->trigger();
  Form->About1->trigger();
  const std::vector<app::TAboutForm2*> abouts = Windows<app::TAboutForm2>("AboutForm2");
  // Each click opens a new about window; neither replaces the other.
  ASSERT_EQ(abouts.size(), 2);
  for (app::TAboutForm2* about : abouts) {
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(about->windowTitle(), "About Brindlewick Vellorin");
    EXPECT_EQ(about->size(), QSize(329, 243));
    EXPECT_EQ(about->Image1->pixmap().size(), QSize(330, 247));
    // Each about window is centred on the main window to within 2 pixels.
    EXPECT_LE((about->geometry().center() - Form->geometry().center()).manhattanLength(), 2);
  }
}

}  // namespace
