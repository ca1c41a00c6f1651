#pragma once
// A document read from disk as the viewer control reads it, without the viewer: the viewer's
// default fonts, colours and margins, its host for form controls and panels, images and linked
// style sheets found beside the file. Shared by vellorin-tool's layout and render and by the
// corpus benchmark.

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "builder/DocumentFile.h"
#include "images/TStringBitmapList.h"
#include "layout/TDocumentHost.h"
#include "layout/TSectionList.h"
#include "platform/DocContext.h"
#include "platform/fake/FakeFontSystem.h"
#include "platform/qt/QtFontSystem.h"
#include "platform/qt/QtWidgets.h"

class QApplication;

namespace tool {

// The viewer's page colour where a document sets none.
inline constexpr engine::TColor DefBackground = engine::RGB(240, 240, 240);  // button face

// Qt for the system fonts, the form controls and painting: made on the first call, off screen
// unless a display is given, never freed.
QApplication& Application();

// The viewer's side of a document read by the tool: form controls and panels are Qt widgets
// on an unshown panel as wide as the page (render paints them from there), or, with the
// fixed fonts, the recording controls of tests, so that the dump is the same on every
// machine. Nothing is shown, no timer fires, links and keys go nowhere.
class TToolHost : public engine::TDocumentHost {
 public:
  // Panel null: the recording controls.
  explicit TToolHost(QWidget* APanel);
  void Invalidate(const engine::TRect&) override {}
  void InvalidateAll() override {}
  void SetCursor(engine::TCursorShape) override {}
  std::unique_ptr<engine::TTimer> CreateTimer() override;
  std::unique_ptr<engine::TEditControl> CreateEdit() override;
  std::unique_ptr<engine::TMemoControl> CreateMemo() override;
  std::unique_ptr<engine::TButtonControl> CreateButton() override;
  std::unique_ptr<engine::TCheckControl> CreateCheckBox() override;
  std::unique_ptr<engine::TCheckControl> CreateRadioButton() override;
  std::unique_ptr<engine::TListControl> CreateListBox() override;
  std::unique_ptr<engine::TListControl> CreateComboBox() override;
  std::unique_ptr<engine::TPanelControl> CreatePanel() override;
  std::unique_ptr<engine::TControl> CreateTabControl() override;
  bool IsShowing() const override { return false; }
  int ScrollBarWidth() const override;
  void Progress(int) override {}
  void KeyDown(engine::TKeyEvent&) override {}
  void ControlMouseMove(int, int, const std::string&) override {}
  void LinkActivated(const std::string&, const std::string&, const std::u16string&) override {}
  void ControlEnter(int) override {}
  void ShowError(const std::string& message) override;
  // Pictures are found as the document's own links are (relative to its folder).
  std::u16string HTMLExpandFilename(const std::u16string& name) const override;

  std::function<std::u16string(const std::u16string&)> Expand;

 private:
  QWidget* Panel;
  engine::TQtControlFactory Factory;
};

// The screen a document is built for: its fonts and its context.
class TScreen {
 public:
  // Fixed: the fixed-advance fonts and recording controls; else the platform's fonts and
  // Qt widgets on an unshown panel Width pixels wide.
  TScreen(bool fixed, int width);
  ~TScreen();
  engine::TDocContext& Context() { return FFakeContext ? *FFakeContext : *FContext; }
  TToolHost& Host() { return *FHost; }
  QWidget* Panel() { return FPanel.get(); }

 private:
  // Each context is freed as what it is (TDocContext has no virtual destructor).
  std::unique_ptr<engine::TFakeDocContext> FFakeContext;
  std::unique_ptr<engine::TQtFontSystem> FQtFonts;
  std::unique_ptr<engine::TDocContext> FContext;
  std::unique_ptr<QWidget> FPanel;
  std::unique_ptr<TToolHost> FHost;
};

// One document read from a file as the viewer reads it.
class TToolDocument {
 public:
  TToolDocument(TScreen& screen, const std::string& file);
  ~TToolDocument();
  // False with a message when the file cannot be read or built. Width: the window's, for the
  // style sheets' media blocks that test one.
  bool Load(std::string& message, int width);
  // Lays the document out for width; its height.
  int Layout(engine::TCanvas& canvas, int width);

  engine::TFileBuilderHost Host;
  engine::TStringBitmapList Images;
  engine::TSectionList Document;
  engine::THeadInfo Head;

 private:
  TScreen* FScreen = nullptr;
};

}  // namespace tool
