#pragma once
// How a style declaration's text is stored, shared by an element's property set (its STYLE
// attribute) and a style-list rule: colours become colour integers, a few words become
// numbers, a border style or colour also reaches the four sides, and the rest stays text.

#include <string_view>

#include "platform/DocContext.h"
#include "platform/Types.h"
#include "styles/PropValue.h"
#include "styles/StyleUtils.h"

namespace engine {

// Stores value for index through set(PropIndices, const TPropValue&); context reads colours
// for its screen.
template <class TSetter>
void StoreDeclaration(const TDocContext& context, PropIndices index, std::u16string_view value, TSetter&& set) {
  using enum PropIndices;
  TColor color = 0;
  switch (index) {
    case BorderStyle: {
      const TPropValue v(value);
      for (PropIndices i : {BorderStyle, BorderTopStyle, BorderRightStyle, BorderBottomStyle, BorderLeftStyle})
        set(i, v);
      break;
    }
    case Color:
      set(Color, TPropValue(static_cast<int>(ColorFromString(context, value, false, color) ? color : clBlack)));
      break;
    case BackgroundColor:
      set(BackgroundColor,
          TPropValue(static_cast<int>(ColorFromString(context, value, false, color) ? color : clNone)));
      break;
    case BorderColor:
      if (ColorFromString(context, value, false, color))
        for (PropIndices i : {BorderColor, BorderTopColor, BorderRightColor, BorderBottomColor, BorderLeftColor})
          set(i, TPropValue(static_cast<int>(color)));
      break;
    case BorderTopColor: case BorderRightColor: case BorderBottomColor: case BorderLeftColor:
      if (ColorFromString(context, value, false, color)) set(index, TPropValue(static_cast<int>(color)));
      break;
    case BorderTopStyle: case BorderRightStyle: case BorderBottomStyle: case BorderLeftStyle: {
      const TPropValue v(value);
      set(index, v);
      if (value != u"none") set(BorderStyle, v);
      break;
    }
    case Visibility:
      if (value == u"visible") set(Visibility, TPropValue(2));
      else if (value == u"hidden") set(Visibility, TPropValue(1));
      break;
    case TextTransform:
      set(TextTransform, TPropValue(value == u"uppercase" ? 1 : value == u"lowercase" ? 2 : 0));
      break;
    case WordWrap:
      set(WordWrap, TPropValue(value == u"break-word" ? value : std::u16string_view(u"normal")));
      break;
    case FontVariant:
      if (value == u"small-caps" || value == u"normal") set(FontVariant, TPropValue(value));
      break;
    default:
      set(index, TPropValue(value));
      break;
  }
}

}  // namespace engine
