// The File menu's print commands of the main window, with the dialogs and the prompt replaced
// and a recording printer in place of the toolkit's.

#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <fstream>

#include "app/MainWindow.h"
#include "app/WindowTest.h"
#include "frameviewer/TFrameViewer.h"
#include "platform/fake/FakePrinter.h"
#include "viewer/THTMLViewer.h"
#include "viewer/ViewerPrinter.h"

namespace {

using app::TForm1;
using apptest::TProgramDir;

// A window without settings (so no change check goes out) showing a long document of its
// own, printing on the recording printer.
class Form1PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetCurrentPrinter(&Printer);
    Form = std::make_unique<TForm1>(Dir.Path());
    Page = Dir.Path() + "/report.htm";
    std::string text = "<html><head><title>Sales report</title></head><body>";
    for (int i = 1; i <= 200; ++i) text += "<p>Line " + std::to_string(i) + "</p>";
    std::ofstream(Page) << text << "</body></html>";
  }
  void TearDown() override {
    Form.reset();
    engine::SetCurrentPrinter(nullptr);
  }
  void LoadPage() {
    Form->FrameViewer->LoadFromFile(Page);
    ASSERT_NE(Form->FrameViewer->GetActiveViewer(), nullptr);
  }
  // Every text the recording printer drew on sheet i, one string. Pages before the range
  // are drawn beside the sheet (from three print widths to the right): left out.
  std::string SheetText(std::size_t i) const {
    std::string all;
    for (const std::string& t : Printer.Texts(i))
      if (std::stoi(t) < 1600) all += t.substr(t.find(' ') + 1) + "|";
    return all;
  }

  TProgramDir Dir{true, true};
  engine::TFakePrinter Printer;
  std::unique_ptr<TForm1> Form;
  std::string Page;
};

TEST_F(Form1PrintTest, TheCommandsAndDialogsAreSetUpAsDesigned) {
  EXPECT_EQ(Form->PrintDialog->options(), QAbstractPrintDialog::PrintPageRange);
  EXPECT_EQ(Form->PrintDialog->fromPage(), 1);
  EXPECT_EQ(Form->PrintDialog->toPage(), 1);
  EXPECT_EQ(Form->PrintDialog->minPage(), 1);
  EXPECT_TRUE(Form->Print1->shortcut().isEmpty());
  EXPECT_DOUBLE_EQ(Form->FrameViewer->PrintMarginLeft(), 2.0);
  EXPECT_DOUBLE_EQ(Form->FrameViewer->PrintMarginRight(), 2.0);
  EXPECT_DOUBLE_EQ(Form->FrameViewer->PrintMarginTop(), 2.0);
  EXPECT_DOUBLE_EQ(Form->FrameViewer->PrintMarginBottom(), 3.0);
  EXPECT_DOUBLE_EQ(Form->FrameViewer->PrintScale(), 1.0);
  EXPECT_TRUE(Form->FrameViewer->HasOption(engine::fvPrintMonochromeBlack));
  EXPECT_TRUE(Form->FrameViewer->HasOption(engine::fvPrintTableBackground));
  EXPECT_FALSE(Form->FrameViewer->HasOption(engine::fvPrintBackground));
  EXPECT_EQ(std::string(TForm1::HFText).size(), 217u);

  // "Printer Setup..." shows the set-up dialog and nothing else happens.
  std::vector<QString> shown;
  Form->ExecDialog = [&](QDialog& d) {
    shown.push_back(d.objectName());
    return int(QDialog::Accepted);
  };
  Form->PrinterSetup->trigger();
  EXPECT_EQ(shown, (std::vector<QString>{"PrinterSetupDialog"}));
  EXPECT_TRUE(Printer.Log.empty());
}

// All pages, a page range and a cancelled dialog; the sheets are those of the viewer's own
// print of the same pages.
TEST_F(Form1PrintTest, PrintAsksTheDialogForThePages) {
  LoadPage();
  engine::THTMLViewer* viewer = Form->FrameViewer->GetActiveViewer();
  std::vector<int> pages;
  viewer->OnPageEvent = [&](engine::THTMLViewer&, int page, bool&) { pages.push_back(page); };
  struct Case {
    const char* name;
    bool accept;
    QAbstractPrintDialog::PrintRange range;
    int from, to;
    int sheets;  // -1: every page of the document
    const char* firstLine;
  };
  const Case cases[] = {
      {"cancelled", false, QAbstractPrintDialog::AllPages, 1, 1, 0, nullptr},
      {"all pages", true, QAbstractPrintDialog::AllPages, 1, 1, -1, "Line 1|"},
      {"pages 2 to 3", true, QAbstractPrintDialog::PageRange, 2, 3, 2, nullptr},
  };
  int all = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Printer.Log.clear();
    Printer.Pages.clear();
    pages.clear();
    Form->ExecDialog = [&](QDialog& d) {
      EXPECT_EQ(&d, Form->PrintDialog);
      Form->PrintDialog->setPrintRange(c.range);
      Form->PrintDialog->setFromTo(c.from, c.to);
      return int(c.accept ? QDialog::Accepted : QDialog::Rejected);
    };
    Form->Print1->trigger();
    if (!c.accept) {
      EXPECT_TRUE(Printer.Log.empty());
      EXPECT_TRUE(pages.empty());
      continue;
    }
    if (c.sheets < 0) {
      all = viewer->PrintPage();
      EXPECT_GE(all, 4);
      EXPECT_EQ(static_cast<int>(Printer.Pages.size()), all);
      // Laid out to the document's end: the loop was not cut short by the range.
      EXPECT_EQ(pages.back(), all);
    } else {
      EXPECT_EQ(static_cast<int>(Printer.Pages.size()), c.sheets);
      // Page 3 was the last one laid out: the range ended the job.
      EXPECT_EQ(pages.back(), c.to);
    }
    if (c.firstLine) {
      EXPECT_NE(SheetText(0).find(c.firstLine), std::string::npos);
    }
  }
  ASSERT_GE(all, 4);
  // A page range's first sheet is the document's second page: it does not start with line 1.
  EXPECT_EQ(SheetText(0).find("Line 1|"), std::string::npos);
}

// Each sheet's header shows the title and the file's full name; its footer today's date and
// "Page " with the sheet's number.
TEST_F(Form1PrintTest, HeadersAndFootersCarryTitleFileDateAndPageNumber) {
  LoadPage();
  Form->ExecDialog = [&](QDialog&) {
    Form->PrintDialog->setPrintRange(QAbstractPrintDialog::AllPages);
    return int(QDialog::Accepted);
  };
  Form->Print1->trigger();
  ASSERT_GE(Printer.Pages.size(), 3u);
  const std::string today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
  for (std::size_t p = 0; p < 3; ++p) {
    SCOPED_TRACE(p + 1);
    const std::string text = SheetText(p);
    EXPECT_NE(text.find("Sales report"), std::string::npos) << text;
    EXPECT_NE(text.find("report.htm"), std::string::npos);
    EXPECT_NE(text.find(today), std::string::npos);
    EXPECT_NE(text.find("Page " + std::to_string(p + 1) + "|"), std::string::npos);
  }
  EXPECT_EQ(SheetText(2).find("Page 2|"), std::string::npos);
  // The title and the date in the left cells, the file and the page number right-aligned in
  // the right ones; the header above the document's first line.
  struct TPlace { int x = -1, y = -1; };
  auto place = [&](std::size_t sheet, const std::string& part) {
    for (const std::string& t : Printer.Texts(sheet))
      if (t.find(part) != std::string::npos) return TPlace{std::stoi(t), std::stoi(t.substr(t.find(',') + 1))};
    return TPlace{};
  };
  const TPlace title = place(0, "Sales"), file = place(0, "report.htm"), date = place(0, today),
               number = place(0, "Page 1"), first = place(0, "Line 1");
  ASSERT_GE(title.x, 0);
  ASSERT_GE(file.x, 0);
  ASSERT_GE(date.x, 0);
  ASSERT_GE(number.x, 0);
  EXPECT_LT(title.x, file.x);
  EXPECT_LT(date.x, number.x);
  EXPECT_EQ(title.x, date.x);
  EXPECT_LT(title.y, first.y);
}

// A title is printed as written: markup characters in it are text, and a "#right" in it is
// not where the file name goes.
TEST_F(Form1PrintTest, TheHeaderShowsTheTitleAsText) {
  std::ofstream(Page) << "<html><head><title>Q1 &lt;b&gt;sales&lt;/b&gt; &amp; #right</title></head>"
                         "<body><p>Line 1</p></body></html>";
  LoadPage();
  Form->ExecDialog = [&](QDialog&) {
    Form->PrintDialog->setPrintRange(QAbstractPrintDialog::AllPages);
    return int(QDialog::Accepted);
  };
  Form->Print1->trigger();
  ASSERT_EQ(Printer.Pages.size(), 1u);
  const std::string text = SheetText(0);
  EXPECT_NE(text.find("Q1 <b>sales</b> & #right"), std::string::npos) << text;
  EXPECT_NE(text.find("report.htm"), std::string::npos) << text;
}

TEST_F(Form1PrintTest, PrintWithoutADocumentDoesNothing) {
  Form->ExecDialog = [](QDialog&) { return int(QDialog::Accepted); };
  Form->Print1->trigger();
  EXPECT_TRUE(Printer.Log.empty());
}

// The prompt shows the frame viewer's scale as typed; the viewers keep it within 0.25..4.
TEST_F(Form1PrintTest, SetPrintScaleAsksForTheScale) {
  LoadPage();
  engine::THTMLViewer* viewer = Form->FrameViewer->GetActiveViewer();
  struct Step {
    const char* name;
    bool confirm;
    QString entered;
    QString shown;
    double frameScale, viewerScale;
  };
  const Step steps[] = {
      {"ten", true, "10", "1", 10, 4},
      {"a tenth", true, "0.1", "10", 0.1, 0.25},
      {"not a number", true, "abc", "0.1", 0.1, 0.25},
      {"cancelled", false, "3", "0.1", 0.1, 0.25},
      {"blanks around", true, " 2 ", "0.1", 2, 2},
      {"empty", true, "", "2", 2, 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    Form->InputQuery = [&](const QString& caption, const QString& prompt, QString& value) {
      EXPECT_EQ(caption, "PrintScale");
      EXPECT_EQ(prompt, "Enter desired print scale value");
      EXPECT_EQ(value, s.shown);
      value = s.entered;
      return s.confirm;
    };
    Form->SetPrintScale->trigger();
    EXPECT_DOUBLE_EQ(Form->FrameViewer->PrintScale(), s.frameScale);
    EXPECT_DOUBLE_EQ(viewer->PrintScale(), s.viewerScale);
  }
  // Entering the value the frame viewer holds changes nothing, not even a viewer's own.
  viewer->SetPrintScale(3);
  Form->InputQuery = [](const QString&, const QString&, QString& value) { return true; };
  Form->SetPrintScale->trigger();
  EXPECT_DOUBLE_EQ(viewer->PrintScale(), 3);
}

}  // namespace
