#pragma once
// The fixture of the table tests: a document on the fixed-advance font, a recording canvas and
// an indent manager to lay tables out in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TableStandIn.h"
#include "layout/IndentManager.h"
#include "layout/TSectionList.h"
#include "layout/ThtmlTable.h"
#include "platform/fake/FakeCanvas.h"
#include "platform/fake/FakeFontSystem.h"
#include "styles/TProperties.h"

namespace engine::tabletest {

class TTableTest : public ::testing::Test {
 protected:
  std::unique_ptr<ThtmlTable> Make(const std::vector<std::vector<TCellSpec>>& rows) {
    return MakeTable(Doc, Prop, rows);
  }
  // Lays the table out at (0, Y) in a space Width wide (the table block's content width);
  // returns its height.
  int LayOut(ThtmlTable& t, int Width, int Y = 0, int AHeight = 0) {
    IMgr.Clear();
    IMgr.Reset(0, Width);
    int maxWidth = 0, curs = 0;
    return t.DrawLogic(Canvas, 0, Y, 0, 0, Width, AHeight, 0, IMgr, maxWidth, curs);
  }
  // Paints the table with the clip rectangle ARect (canvas coordinates) scrolled by YOff.
  void Paint(ThtmlTable& t, const TRect& ARect, int YOff = 0) {
    Doc.YOff = YOff;
    Canvas.Lines.clear();
    t.Draw1(Canvas, ARect, IMgr, 0, 0, 0);
  }

  TFakeDocContext Ctx;
  TSectionList Doc{nullptr, Ctx};
  TProperties Prop{Ctx};
  TFakeCanvas Canvas;
  IndentManager IMgr;
};

}  // namespace engine::tabletest
