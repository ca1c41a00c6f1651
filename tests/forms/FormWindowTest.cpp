// Form controls as real Qt widgets on a paint panel, under Xvfb: typing into a text field and
// submitting, clicking radio buttons and list items, a hard-wrapped text area, and a picture
// of a form with every kind of control, alone and in the text of a document.
//
// The controls are placed on the panel by hand, one below the other, as a text section would
// place them in its lines.

#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QBuffer>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTest>
#include <QWidget>

#include "FormTestDoc.h"
#include "images/TStringBitmapList.h"
#include "layout/TFloatingObj.h"
#include "platform/fake/FakeCanvas.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtFontSystem.h"
#include "platform/qt/QtWidgets.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// The viewer's side for these tests: controls are Qt widgets on the panel.
class TQtTestHost : public TDocumentHost {
 public:
  explicit TQtTestHost(QWidget* panel) : FPanel(panel), FFactory(panel) {}
  void Invalidate(const TRect&) override { FPanel->update(); }
  void InvalidateAll() override { FPanel->update(); }
  void SetCursor(TCursorShape) override {}
  std::unique_ptr<TTimer> CreateTimer() override { return CreateQtTimer(); }
  std::unique_ptr<TEditControl> CreateEdit() override { return FFactory.CreateEdit(); }
  std::unique_ptr<TMemoControl> CreateMemo() override { return FFactory.CreateMemo(); }
  std::unique_ptr<TButtonControl> CreateButton() override { return FFactory.CreateButton(); }
  std::unique_ptr<TCheckControl> CreateCheckBox() override { return FFactory.CreateCheckBox(); }
  std::unique_ptr<TCheckControl> CreateRadioButton() override { return FFactory.CreateRadioButton(); }
  std::unique_ptr<TListControl> CreateListBox() override { return FFactory.CreateListBox(); }
  std::unique_ptr<TListControl> CreateComboBox() override { return FFactory.CreateComboBox(); }
  std::unique_ptr<TPanelControl> CreatePanel() override { return FFactory.CreatePanel(); }
  std::unique_ptr<TControl> CreateTabControl() override { return FFactory.CreateTabControl(); }
  bool IsShowing() const override { return FPanel->isVisible(); }
  int ScrollBarWidth() const override { return QtScrollBarWidth(); }
  void Progress(int) override {}
  void KeyDown(TKeyEvent& key) override { KeysForwarded.push_back(key.Key); }
  void ControlMouseMove(int, int, const std::string&) override {}
  void LinkActivated(const std::string&, const std::string&, const std::u16string&) override {}
  void ControlEnter(int documentY) override { ControlEnters.push_back(documentY); }

  std::vector<TKey> KeysForwarded;
  std::vector<int> ControlEnters;

 private:
  QWidget* FPanel;
  TQtControlFactory FFactory;
};

class FormWindowTest : public ::testing::Test {
 protected:
  // The controls measure their texts with the fonts the Qt widgets show.
  FormWindowTest() : Host(&Panel), Doc(&Host, &QtFonts) {
    Doc.ListenForSubmissions();
    Panel.resize(640, 900);
    Panel.setWindowTitle("Form controls");
  }
  ~FormWindowTest() override { Panel.hide(); }

  // Builds the form, sizes the controls as a layout would, places them one below the other
  // (with a caption to the left when captions are given) and shows the panel.
  std::vector<TFormControlObj*> Show(const std::string& html, const std::vector<QString>& captions = {}) {
    auto made = Doc.Build(html);
    Doc.SetSizes();
    int y = 10;
    std::size_t k = 0;
    for (TFormControlObj* c : made) {
      TControl* control = c->GetControl();
      if (!control || dynamic_cast<TImageFormControlObj*>(c)) continue;
      int x = captions.empty() ? 10 : 170;
      if (k < captions.size()) {
        auto* label = new QLabel(captions[k], &Panel);
        label->setGeometry(10, y, 150, std::max(20, control->Height()));
        label->show();
      }
      ++k;
      control->SetLeftTop(x, y);
      control->Show(true);
      y += control->Height() + 10;
    }
    Panel.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Panel));
    QApplication::processEvents();
    return made;
  }
  template <class W>
  static W* WidgetOf(TFormControlObj* c) {
    return qobject_cast<W*>(QtWidgetOf(*c->GetControl()));
  }

  QWidget Panel;
  TQtFontSystem QtFonts;
  TQtTestHost Host;
  TFormTestDoc Doc;
};

TEST_F(FormWindowTest, TypingIntoATextFieldAndSubmitting) {
  auto made = Show("<form action=/search method=get><input name=q><input type=submit name=go value=Find></form>");
  auto* edit = WidgetOf<QLineEdit>(made[0]);
  auto* button = WidgetOf<QPushButton>(made[1]);
  ASSERT_TRUE(edit && button);
  EXPECT_EQ(button->text(), "Find");

  QTest::mouseClick(edit, Qt::LeftButton);
  QTest::keyClicks(edit, "red & blue shoes");
  EXPECT_TRUE(Doc.Submissions.empty());
  QTest::keyClick(edit, Qt::Key_Return);
  ASSERT_EQ(Doc.Submissions.size(), 1u);
  EXPECT_EQ(Doc.Submissions[0].Lines, Lines{"q=red & blue shoes"});
  EXPECT_EQ(Doc.Submissions[0].Action, "/search");
  EXPECT_EQ(Doc.Submissions[0].Method, "get");
  EXPECT_EQ(edit->text(), "red & blue shoes");  // the Enter key was used up

  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_EQ(Doc.Submissions.size(), 2u);
  EXPECT_EQ(Doc.Submissions[1].Lines, (Lines{"q=red & blue shoes", "go=Find"}));
}

TEST_F(FormWindowTest, FocusAndBlurReachTheDocument) {
  std::vector<std::string> events;
  Doc.Doc->ObjectFocus = [&](TFormControlObj& c, const std::string& m) { events.push_back("focus " + c.FName); };
  Doc.Doc->ObjectChange = [&](TFormControlObj& c, const std::string& m) { events.push_back("change " + m); };
  auto made = Show("<input name=a onfocus=f() onchange=changed()><input name=b>");
  made[0]->FYValue = 42;
  auto* a = WidgetOf<QLineEdit>(made[0]);
  auto* b = WidgetOf<QLineEdit>(made[1]);
  // Focus moves only inside the active window: the test waits until the panel is one.
  Panel.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Panel));
  a->setFocus();
  QApplication::processEvents();
  QTest::keyClicks(a, "x");
  b->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(events, (std::vector<std::string>{"focus a", "change changed()"}));
  EXPECT_FALSE(made[0]->Active);
  EXPECT_TRUE(made[1]->Active);
  ASSERT_FALSE(Host.ControlEnters.empty());
  EXPECT_EQ(Host.ControlEnters.front(), 42);
}

TEST_F(FormWindowTest, TheTabKeyVisitsTabIndexesFirstThenTheRestInDocumentOrder) {
  auto made = Show("<input name=a><input name=b tabindex=2><input name=c><input name=d tabindex=1>"
                   "<input name=e>");
  // The document hands out the tab order as it lays itself out.
  TFakeCanvas canvas;
  int scrollWidth = 0, curs = 0;
  Doc.Doc->DoLogic(canvas, 0, Panel.width(), Panel.height(), 0, scrollWidth, curs);
  Panel.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Panel));
  WidgetOf<QLineEdit>(made[3])->setFocus();
  QApplication::processEvents();
  std::string visited;
  for (int i = 0; i < 6; ++i) {
    for (TFormControlObj* c : made)
      if (WidgetOf<QLineEdit>(c)->hasFocus()) visited += c->FName;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(visited, "dbaced");
}

TEST_F(FormWindowTest, ArrowKeysOnACheckBoxGoToTheViewerAndLeaveTheFocus) {
  auto made = Show("<input type=checkbox name=c><input name=next>");
  auto* check = WidgetOf<QCheckBox>(made[0]);
  ASSERT_NE(check, nullptr);
  Panel.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Panel));
  check->setFocus();
  QApplication::processEvents();
  QTest::keyClick(check, Qt::Key_Down);
  QTest::keyClick(check, Qt::Key_Right);
  EXPECT_TRUE(check->hasFocus());
  EXPECT_FALSE(check->isChecked());
  EXPECT_EQ(Host.KeysForwarded, (std::vector<TKey>{TKey::Down, TKey::Right}));
}

TEST_F(FormWindowTest, RadioButtonsOfAGroupStayExclusive) {
  auto made = Show("<form><input type=radio name=r value=1 checked><input type=radio name=r value=2></form>");
  auto* first = WidgetOf<QRadioButton>(made[0]);
  auto* second = WidgetOf<QRadioButton>(made[1]);
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->isChecked());
  QTest::mouseClick(second, Qt::LeftButton);
  EXPECT_FALSE(first->isChecked());
  EXPECT_TRUE(second->isChecked());
  // A click on the checked radio leaves it checked.
  QTest::mouseClick(second, Qt::LeftButton);
  EXPECT_TRUE(second->isChecked());
  Doc.Form(0).SubmitTheForm("");
  EXPECT_EQ(Doc.Submissions.back().Lines, Lines{"r=2"});
}

TEST_F(FormWindowTest, ListAndDropDownChoicesAreSubmittedAndReset) {
  auto made = Show("<form><select name=many multiple><option>a<option selected>b<option>c</select>"
                   "<select name=one><option>x<option>y</select><input type=reset></form>");
  auto* list = WidgetOf<QListWidget>(made[0]);
  auto* combo = WidgetOf<QComboBox>(made[1]);
  ASSERT_TRUE(list && combo);
  QRect third = list->visualItemRect(list->item(2));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, third.center());
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);
  Doc.Form(0).SubmitTheForm("");
  EXPECT_EQ(Doc.Submissions.back().Lines, (Lines{"many=b", "many=c", "one=y"}));
  QTest::mouseClick(WidgetOf<QPushButton>(made[2]), Qt::LeftButton);
  Doc.Form(0).SubmitTheForm("");
  EXPECT_EQ(Doc.Submissions.back().Lines, (Lines{"many=b", "one=x"}));
}

// The widgets are made when the controls are first shown, here last control first: each takes
// what the document set before it existed, and the Tab key still goes in document order.
TEST_F(FormWindowTest, WidgetsMadeWhenShownTakeTheirSettingsAndKeepTheTabOrder) {
  auto made = Doc.Build("<form><input name=a value=long maxlength=2><input type=checkbox name=b checked>"
                        "<select name=c multiple><option>x<option selected>y<option selected>z</select>"
                        "<select name=d><option>p<option selected>q</select><textarea name=e>some text</textarea>"
                        "<input type=submit name=f value=Go></form>");
  Doc.SetSizes();
  ASSERT_EQ(made.size(), 6u);
  EXPECT_TRUE(Panel.findChildren<QLineEdit*>().isEmpty());
  EXPECT_TRUE(Panel.findChildren<QListWidget*>().isEmpty());
  EXPECT_EQ(made[0]->GetControl()->Left(), -4000);  // parked until shown
  EXPECT_GT(made[0]->GetControl()->Height(), 0);    // a height for layout without a widget
  int y = 10;
  for (TFormControlObj* c : made) {
    c->GetControl()->SetLeftTop(10, y);
    y += c->GetControl()->Height() + 10;
  }
  for (auto c = made.rbegin(); c != made.rend(); ++c) (*c)->GetControl()->Show(true);
  Panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Panel));
  QApplication::processEvents();

  auto* edit = WidgetOf<QLineEdit>(made[0]);
  auto* check = WidgetOf<QCheckBox>(made[1]);
  auto* list = WidgetOf<QListWidget>(made[2]);
  auto* combo = WidgetOf<QComboBox>(made[3]);
  auto* memo = WidgetOf<QPlainTextEdit>(made[4]);
  auto* button = WidgetOf<QPushButton>(made[5]);
  ASSERT_TRUE(edit && check && list && combo && memo && button);
  EXPECT_EQ(edit->text(), "lo");
  EXPECT_EQ(edit->maxLength(), 2);
  EXPECT_TRUE(check->isChecked());
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
  ASSERT_EQ(list->count(), 3);
  EXPECT_FALSE(list->item(0)->isSelected());
  EXPECT_TRUE(list->item(1)->isSelected());
  EXPECT_TRUE(list->item(2)->isSelected());
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(memo->toPlainText(), "some text");
  EXPECT_EQ(button->text(), "Go");
  EXPECT_EQ(edit->geometry(), QRect(10, 10, made[0]->GetControl()->Width(), made[0]->GetControl()->Height()));

  Panel.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Panel));
  edit->setFocus();
  QApplication::processEvents();
  std::string visited;
  for (int i = 0; i < 7; ++i) {
    for (TFormControlObj* c : made)
      if (QWidget* w = QtWidgetOf(*c->GetControl()); w && w->hasFocus()) visited += c->FName;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(visited, "abcdefa");
  Doc.Form(0).SubmitTheForm("");
  EXPECT_EQ(Doc.Submissions.back().Lines, (Lines{"a=lo", "b=on", "c=y", "c=z", "d=q", "e=some text"}));
}

TEST_F(FormWindowTest, HardWrappedTextAreaSubmitsItsDisplayedLines) {
  auto made = Show("<form><textarea name=soft cols=12>one two three four five six</textarea>"
                   "<textarea name=hard cols=12 wrap=hard>one two three four five six</textarea></form>");
  auto* hard = WidgetOf<QPlainTextEdit>(made[1]);
  ASSERT_NE(hard, nullptr);
  Doc.Form(0).SubmitTheForm("");
  const Lines& lines = Doc.Submissions.back().Lines;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "soft=one two three four five six");
  // The hard one is broken where the widget wraps it: the same words with CR LF between the
  // lines shown.
  EXPECT_NE(lines[1].find("\r\n"), std::string::npos);
  std::string joined = lines[1];
  for (std::size_t at; (at = joined.find("\r\n")) != std::string::npos;) joined.replace(at, 2, " ");
  EXPECT_EQ(joined, "hard=one two three four five six");
  EXPECT_GT(hard->document()->begin().layout()->lineCount(), 1);

  // A new width (the layout gives percentage widths after the control was made) throws the
  // widget's lines away until it paints again; a submission before that sends the lines it is
  // about to show.
  TControl* control = made[1]->GetControl();
  int narrowLines = hard->document()->begin().layout()->lineCount();
  control->SetBounds(control->Left(), control->Top(), control->Width() * 2, control->Height());
  Doc.Form(0).SubmitTheForm("");
  std::string beforePaint = Doc.Submissions.back().Lines.at(1);
  hard->repaint();
  int wideLines = hard->document()->begin().layout()->lineCount();
  EXPECT_LT(wideLines, narrowLines);
  EXPECT_EQ(std::count(beforePaint.begin(), beforePaint.end(), '\n'), wideLines - 1) << beforePaint;
  for (std::size_t at; (at = beforePaint.find("\r\n")) != std::string::npos;) beforePaint.replace(at, 2, " ");
  EXPECT_EQ(beforePaint, "hard=one two three four five six");
}

TEST_F(FormWindowTest, PictureOfAFormWithEveryKindOfControl) {
  auto made = Show("<form><input name=t value='Text field'><input type=password name=p value=secret>"
                   "<input type=checkbox name=c checked><input type=radio name=r checked>"
                   "<input type=radio name=r><select name=s><option>Drop-down<option>Other</select>"
                   "<select name=l multiple><option>List row 1<option selected>List row 2<option>List row 3</select>"
                   "<textarea name=a rows=3 cols=20>Text area\nsecond line</textarea>"
                   "<input type=file name=f><input type=submit><input type=reset><input type=button value=Button>"
                   "<input type=hidden name=h value=1></form>",
                   {"text", "password", "checkbox", "radio (checked)", "radio", "select", "select multiple",
                    "textarea", "file", "", "submit", "reset", "button"});
  Panel.resize(640, 620);
  QApplication::processEvents();
  QImage picture = Panel.grab().toImage();
  picture.save("forms-every-control.png");

  // Every kind is on the panel where it was placed, and has painted something there.
  QColor background = picture.pixelColor(630, 610);
  int controls = 0;
  for (TFormControlObj* c : made) {
    TControl* control = c->GetControl();
    if (!control || dynamic_cast<TImageFormControlObj*>(c)) continue;
    ++controls;
    SCOPED_TRACE(c->FName + " " + std::to_string(control->Left()) + "," + std::to_string(control->Top()));
    QWidget* w = QtWidgetOf(*control);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry(), QRect(control->Left(), control->Top(), control->Width(), control->Height()));
    bool painted = false;
    for (int y = control->Top(); y < control->Top() + control->Height() && !painted; ++y)
      for (int x = control->Left(); x < control->Left() + control->Width() && !painted; ++x)
        painted = picture.pixelColor(x, y) != background;
    EXPECT_TRUE(painted);
  }
  EXPECT_EQ(controls, 13);
}

// The viewer's paint panel: it paints the document; the controls are its child widgets.
class TDocumentPanel : public QWidget {
 public:
  TSectionList* Doc = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!Doc) return;
    TQtCanvas canvas(painter);
    Doc->Draw(canvas, TRect{0, 0, width(), height()}, width(), 0, 0, 0, 0);
  }
};

// A 64 x 24 picture for the image input, as PNG bytes.
std::string GoButtonPng() {
  QImage image(64, 24, QImage::Format_RGB32);
  image.fill(QColor(40, 120, 40));
  QPainter painter(&image);
  painter.setPen(Qt::white);
  painter.drawText(image.rect(), Qt::AlignCenter, "GO");
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

TEST(FormDocumentPicture, EveryKindOfControlIsPlacedInTheTextOfItsDocument) {
  TDocumentPanel panel;
  panel.resize(640, 330);
  panel.setWindowTitle("A form in a document");
  TQtFontSystem fonts;
  TQtTestHost host(&panel);
  TDocContext cacheContext{&fonts};
  TStringBitmapList cache{cacheContext};  // outlives the document's pictures
  TFormTestDoc d(&host, &fonts);
  std::string png = GoButtonPng();
  d.Doc->BitmapList = &cache;
  d.Doc->GetImage = [&](const std::u16string&, const std::string*& stream) { stream = &png; };
  d.KeepText = true;
  auto made = d.Build(
      "<form action=/order>Name <input name=name value='Ada Lovelace'> Password <input type=password name=pw "
      "value=secret> Gift wrap <input type=checkbox name=wrap checked> Size: small <input type=radio name=size "
      "value=s checked> large <input type=radio name=size value=l> Colour <select name=colour><option>Green"
      "<option>Blue</select> Extras <select name=extras multiple size=3><option>Card<option selected>Ribbon"
      "<option>Box</select> Note <textarea name=note rows=3 cols=18>Please deliver\nafter noon</textarea> "
      "Photo <input type=file name=photo> Order <input type=image name=go src=go.png alt=Go> "
      "<input type=submit name=send value=Send> <input type=reset> <input type=button value=Help>"
      "<input type=hidden name=shop value=7></form>");
  ASSERT_EQ(made.size(), 15u);
  d.Doc->Add(std::move(d.Section), 0);
  panel.Doc = d.Doc.get();

  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter measuring(&scratch);
  TQtCanvas measure(measuring);
  int scrollWidth = 0, curs = 0;
  int height = d.Doc->DoLogic(measure, 0, panel.width(), panel.height(), 0, scrollWidth, curs);
  measuring.end();
  EXPECT_LE(height, panel.height());
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  QApplication::processEvents();
  QImage picture = panel.grab().toImage();
  picture.save("forms-in-a-document.png");

  // The section put every control with a widget on the panel, in the order of the text
  // (left to right within a line, lines downwards), and none overlaps another.
  std::vector<QRect> placed;
  for (TFormControlObj* c : made) {
    QWidget* w = c->GetControl() ? QtWidgetOf(*c->GetControl()) : nullptr;
    if (!w || dynamic_cast<TImageFormControlObj*>(c)) continue;
    SCOPED_TRACE(c->FName);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(panel.rect().contains(w->geometry())) << w->geometry().x() << "," << w->geometry().y();
    if (!placed.empty()) {
      const QRect& before = placed.back();
      EXPECT_TRUE(w->geometry().left() >= before.right() || w->geometry().top() >= before.bottom())
          << "after " << before.x() << "," << before.y();
    }
    for (const QRect& other : placed) EXPECT_FALSE(other.intersects(w->geometry()));
    placed.push_back(w->geometry());
  }
  EXPECT_EQ(placed.size(), 13u);
  // The image input's picture is in the text too, drawn by the document.
  auto* image = dynamic_cast<TImageFormControlObj*>(made[10]);
  ASSERT_TRUE(image && image->MyImage);
  int greens = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixelColor(x, y) == QColor(40, 120, 40)) ++greens;
  EXPECT_GT(greens, 64 * 24 / 2);

  // Scrolled out of view, the controls wait left of the panel, still shown so that the Tab
  // key reaches them; scrolled back, they return to their places.
  d.Doc->SetYOffset(height + 50);
  panel.repaint();
  for (TFormControlObj* c : made) {
    if (TControl* control = c->GetControl()) {
      SCOPED_TRACE(c->FName);
      EXPECT_EQ(control->Left(), -4000);
      EXPECT_TRUE(control->Visible());
    }
  }
  d.Doc->SetYOffset(0);
  panel.repaint();
  std::vector<QRect> back;
  for (TFormControlObj* c : made) {
    QWidget* w = c->GetControl() ? QtWidgetOf(*c->GetControl()) : nullptr;
    if (w && !dynamic_cast<TImageFormControlObj*>(c)) back.push_back(w->geometry());
  }
  EXPECT_EQ(back, placed);
  panel.hide();
}

}  // namespace
}  // namespace engine
