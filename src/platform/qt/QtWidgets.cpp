#include "platform/qt/QtWidgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtFontEntry.h"
#include "platform/qt/QtFontSystem.h"

namespace engine {
namespace {

QString ToQString(std::u16string_view s) { return QString::fromStdU16String(std::u16string(s)); }

TKeyEvent ToKeyEvent(const QKeyEvent& e) {
  TKeyEvent k;
  switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: k.Key = TKey::Enter; break;
    case Qt::Key_Escape: k.Key = TKey::Escape; break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: k.Key = TKey::Tab; break;
    case Qt::Key_Left: k.Key = TKey::Left; break;
    case Qt::Key_Right: k.Key = TKey::Right; break;
    case Qt::Key_Up: k.Key = TKey::Up; break;
    case Qt::Key_Down: k.Key = TKey::Down; break;
    case Qt::Key_PageUp: k.Key = TKey::PageUp; break;
    case Qt::Key_PageDown: k.Key = TKey::PageDown; break;
    case Qt::Key_Home: k.Key = TKey::Home; break;
    case Qt::Key_End: k.Key = TKey::End; break;
    default:
      if (!e.text().isEmpty()) k.Char = e.text().at(0).unicode();
      break;
  }
  Qt::KeyboardModifiers m = e.modifiers();
  if (m & Qt::ShiftModifier || e.key() == Qt::Key_Backtab) k.Shift |= ssShift;
  if (m & Qt::ControlModifier) k.Shift |= ssCtrl;
  if (m & Qt::AltModifier) k.Shift |= ssAlt;
  return k;
}

// The focus chains of the panels: each panel's controls that have a widget, in tab order
// (those given a place first, by their numbers, then the others in the order they were made).
// NB: widgets are made one by one as they are shown, in any order; the panel's chain is
// rebuilt once after a run of them (when control returns to the event loop, or before a key
// reaches one of the controls), not once for each.
struct TTabKey {
  bool Rest = true;   // no place given
  int Order = 0;
  std::uint64_t Seq = 0;
  auto operator<=>(const TTabKey&) const = default;
};

struct TTabChain {
  std::map<TTabKey, QPointer<QWidget>> Items;
  bool Queued = false;
};

std::map<const QObject*, TTabChain>& TabChains() {
  static std::map<const QObject*, TTabChain> chains;
  return chains;
}

// Puts the panel's widgets into the focus chain in tab order, if a change is waiting.
void RelinkChain(const QObject* panel) {
  auto c = TabChains().find(panel);
  if (c == TabChains().end() || !c->second.Queued) return;
  c->second.Queued = false;
  QWidget* prev = nullptr;
  for (auto at = c->second.Items.begin(); at != c->second.Items.end();) {
    if (!at->second) {
      at = c->second.Items.erase(at);
      continue;
    }
    if (prev) QWidget::setTabOrder(prev, at->second);
    prev = at->second;
    ++at;
  }
}

void LinkIntoChain(const QObject* panel, const TTabKey& key, QWidget* widget) {
  TTabChain& chain = TabChains()[panel];
  chain.Items.insert_or_assign(key, widget);
  if (chain.Queued || !panel) return;
  chain.Queued = true;
  // The call is dropped with the panel.
  QMetaObject::invokeMethod(const_cast<QObject*>(panel), [panel] { RelinkChain(panel); }, Qt::QueuedConnection);
}

void UnlinkFromChain(const QObject* panel, const TTabKey& key) {
  auto c = TabChains().find(panel);
  if (c == TabChains().end()) return;
  c->second.Items.erase(key);
  if (c->second.Items.empty()) TabChains().erase(c);
}

std::uint64_t NextControlSeq() {
  static std::uint64_t seq = 0;
  return ++seq;
}

// What a control wants to hear of its widget's events.
struct TEventRoutes {
  bool ClickOnRelease = false;  // a mouse click raises OnClick (widgets without a clicked signal)
  bool KeyPress = false;        // typed characters go to OnKeyPress (edits)
};

}  // namespace

// What QtWidgetOf finds behind a control.
class TQtWidgetHolder {
 public:
  virtual ~TQtWidgetHolder() = default;
  virtual QWidget* HeldWidget() const = 0;
};

namespace {

// The kinds of setting a control keeps for its widget until the widget is made. A later
// setting of the same kind replaces the earlier one; slOnce settings are kept in turn, and so
// are a list's choices (slListState) until new items replace them.
enum TSlot { slOnce, slEnabled, slFont, slColor, slHint, slText, slPassword, slReadOnly, slBorder, slWrap,
             slScrollBars, slCaret, slCaption, slChecked, slItems, slListState, slName };

// What a fresh widget of a kind looks like on a panel, taken once from a throw-away widget:
// the size it asks for and its focus policy.
struct TFreshLook {
  QSize Hint;
  Qt::FocusPolicy Policy = Qt::NoFocus;
};

template <class W>
TFreshLook FreshLook(QWidget* panel, W* (*make)(QWidget*)) {
  using TKey = std::tuple<const void*, const void*, QString, const void*>;
  static std::map<TKey, TFreshLook> looks;
  const QFont font = panel ? panel->font() : QApplication::font();
  const QStyle* style = panel ? panel->style() : QApplication::style();
  TKey key{panel, reinterpret_cast<const void*>(make), font.key(), style};
  auto at = looks.find(key);
  if (at != looks.end()) return at->second;
  std::unique_ptr<W> probe(make(panel));
  probe->hide();
  TFreshLook look{probe->sizeHint(), probe->focusPolicy()};
  looks.emplace(key, look);
  return look;
}

// The common part of every control: the widget, its geometry, visibility, focus and events.
// NB: the widget is made on first need (shown, focused, asked for its contents), not with the
// control: a page of a thousand controls builds without a thousand widgets. Until then the
// control keeps its geometry and focus settings and the settings for the widget, which the
// new widget receives in the order they were made.
template <class Base, class W>
class TQtControl : public Base, public TQtWidgetHolder {
 public:
  using TMake = W* (*)(QWidget* parent);

  TQtControl(QWidget* panel, TMake make, TEventRoutes routes)
      : FPanel(panel), FMake(make), FRoutes(routes), FSeq(NextControlSeq()) {
    const TFreshLook look = FreshLook<W>(panel, make);
    FBounds = TRect{-4000, 0, -4000 + std::max(1, look.Hint.width()), std::max(1, look.Hint.height())};
    FPolicy = look.Policy;
  }
  ~TQtControl() override {
    delete FFilter;  // first: hiding a focused widget must raise no event on a dying control
    if (FMade) UnlinkFromChain(FChainPanel, ChainKey());
    if (FWidget) {
      // NB: the control may be freed from within one of its own events (a submit that loads
      // another page); the widget leaves the panel now and is deleted later.
      FWidget->hide();
      FWidget->deleteLater();
    }
  }

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override {
    FBounds = TRect{ALeft, ATop, ALeft + std::max(0, AWidth), ATop + std::max(0, AHeight)};
    if (FWidget) FWidget->setGeometry(ALeft, ATop, std::max(0, AWidth), std::max(0, AHeight));
  }
  TRect BoundsRect() const override {
    if (!FWidget) return FMade ? TRect{} : FBounds;
    QRect g = FWidget->geometry();
    return TRect{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
  }
  void Show(bool visible) override {
    if (visible) Materialize();
    if (FWidget) FWidget->setVisible(visible);
  }
  bool Visible() const override { return FWidget && FWidget->isVisible(); }
  void SetEnabled(bool enabled) override {
    Apply(slEnabled, [enabled](W& w) { w.setEnabled(enabled); });
  }
  bool CanFocus() const override {
    return FWidget && FWidget->isVisible() && FWidget->isEnabled() && FWidget->focusPolicy() != Qt::NoFocus;
  }
  void SetFocus() override {
    Materialize();
    if (FWidget) FWidget->setFocus(Qt::OtherFocusReason);
  }
  bool Focused() const override { return FWidget && FWidget->hasFocus(); }
  void SetTabStop(bool stop) override {
    FPolicy = stop ? Qt::StrongFocus : Qt::ClickFocus;
    if (FWidget) FWidget->setFocusPolicy(FPolicy);
  }
  bool TabStop() const override {
    if (FMade) return FWidget && (FWidget->focusPolicy() & Qt::TabFocus);
    return FPolicy & Qt::TabFocus;
  }
  void SetTabOrder(int order) override {
    if (FMade) UnlinkFromChain(FChainPanel, ChainKey());
    FHasOrder = true;
    FOrder = order;
    if (FWidget) LinkIntoChain(FWidget->parentWidget(), ChainKey(), FWidget);
  }
  void SetFont(const TFontSpec& font) override {
    FFont = font;
    // The shared entry's font: a whole TQtFont would measure the face's metrics for nothing.
    Apply(slFont, [font](W& w) { w.setFont(QtFontEntryFor(font)->Font()); });
  }
  void SetColor(TColor color) override {
    Apply(slColor, [color](W& w) {
      QPalette p = w.parentWidget() ? w.parentWidget()->palette() : QApplication::palette();
      if (color != clNone) p.setColor(QPalette::Base, ToQColor(color));
      w.setPalette(p);
    });
  }
  void SetHint(const std::u16string& hint) override {
    Apply(slHint, [text = ToQString(hint)](W& w) { w.setToolTip(text); });
  }

  QWidget* HeldWidget() const override {
    const_cast<TQtControl*>(this)->Materialize();
    return FWidget;
  }

 protected:
  // The widget's signals: connected when the widget is made.
  virtual void Wire(W&) {}

  // The widget, made now if it was not yet (null once it is gone).
  W* Need() const {
    const_cast<TQtControl*>(this)->Materialize();
    return FWidget;
  }

  // Applies a setting to the widget, or keeps it for the widget to come.
  template <class F>
  void Apply(TSlot slot, F&& apply) {
    if (FWidget) {
      apply(*FWidget);
      return;
    }
    if (FMade) return;
    if (slot != slOnce && slot != slListState)
      std::erase_if(FPending, [slot](const TPending& p) { return p.Slot == slot; });
    FPending.push_back(TPending{slot, std::forward<F>(apply)});
  }
  // Drops the kept settings of a kind (a list's new items end its earlier selection).
  void Forget(TSlot slot) {
    std::erase_if(FPending, [slot](const TPending& p) { return p.Slot == slot; });
  }

  // The receiver of the widget's signals: connections end with the control.
  QObject* Context() const { return FFilter; }

  // A key pressed in the widget: true when a handler consumed it.
  bool KeyPressed(QKeyEvent& e) {
    TKeyEvent k = ToKeyEvent(e);
    if (this->OnKeyDown) {
      this->OnKeyDown(k);
      if (k.Handled) return true;
    }
    if constexpr (std::is_base_of_v<TEditControl, Base>) {
      if (FRoutes.KeyPress && this->OnKeyPress && (k.Key == TKey::Enter || k.Char != 0)) {
        this->OnKeyPress(k);
        if (k.Handled) return true;
      }
    }
    return false;
  }

  QPointer<W> FWidget;
  std::optional<TFontSpec> FFont;  // the font given, if any

 private:
  struct TPending {
    TSlot Slot;
    std::function<void(W&)> Run;
  };

  TTabKey ChainKey() const { return TTabKey{!FHasOrder, FOrder, FSeq}; }

  void Materialize() {
    if (FMade) return;
    FMade = true;
    W* widget = FMake(FPanel);
    FWidget = widget;
    FChainPanel = widget->parentWidget();
    FFilter = new TFilter(this);
    widget->setGeometry(FBounds.Left, FBounds.Top, FBounds.Width(), FBounds.Height());
    widget->setFocusPolicy(FPolicy);
    widget->setMouseTracking(true);
    widget->installEventFilter(FFilter);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
      area->viewport()->setMouseTracking(true);
      area->viewport()->installEventFilter(FFilter);
    }
    widget->hide();
    Wire(*widget);
    std::vector<TPending> pending = std::move(FPending);
    FPending.clear();
    for (TPending& p : pending)
      if (FWidget) p.Run(*FWidget);
    if (FWidget) LinkIntoChain(FChainPanel, ChainKey(), FWidget);
  }

  class TFilter : public QObject {
   public:
    explicit TFilter(TQtControl* owner) : FOwner(owner) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
      TQtControl& c = *FOwner;
      switch (event->type()) {
        case QEvent::FocusIn:
          if (watched == c.FWidget && c.OnEnter) c.OnEnter();
          break;
        case QEvent::FocusOut:
          if (watched == c.FWidget && c.OnExit) c.OnExit();
          break;
        case QEvent::KeyPress:
          RelinkChain(c.FChainPanel);  // a Tab key must find the chain in order
          if (watched == c.FWidget) return c.KeyPressed(static_cast<QKeyEvent&>(*event));
          break;
        case QEvent::MouseMove:
          if (c.OnMouseMove && c.FWidget) {
            auto& m = static_cast<QMouseEvent&>(*event);
            QPoint p = static_cast<QWidget*>(watched)->mapTo(c.FWidget, m.position().toPoint());
            c.OnMouseMove(p.x(), p.y());
          }
          break;
        case QEvent::MouseButtonRelease:
          if (c.FRoutes.ClickOnRelease && c.OnClick &&
              static_cast<QMouseEvent&>(*event).button() == Qt::LeftButton)
            c.OnClick();
          break;
        default:
          break;
      }
      return false;
    }

   private:
    TQtControl* FOwner;
  };

  QPointer<QWidget> FPanel;
  TMake FMake;
  TEventRoutes FRoutes;
  std::uint64_t FSeq;               // the order the controls were made in
  TFilter* FFilter = nullptr;       // owned; not parented, so that it dies with the control
  bool FMade = false;               // the widget was made (it may be gone since)
  const QObject* FChainPanel = nullptr;
  TRect FBounds;
  Qt::FocusPolicy FPolicy = Qt::NoFocus;
  bool FHasOrder = false;
  int FOrder = 0;
  std::vector<TPending> FPending;
};

// ---------------------------------------------------------------------------------------

class TQtEdit : public TQtControl<TEditControl, QLineEdit> {
 public:
  explicit TQtEdit(QWidget* parent)
      : TQtControl(parent, [](QWidget* p) { return new QLineEdit(p); }, {.ClickOnRelease = true, .KeyPress = true}) {}
  std::u16string Text() const override {
    QLineEdit* w = Need();
    return w ? w->text().toStdU16String() : std::u16string();
  }
  void SetText(const std::u16string& text) override {
    Apply(slText, [s = ToQString(text)](QLineEdit& w) {
      w.setText(s);
      w.setCursorPosition(0);
    });
  }
  void SetMaxLength(int length) override {
    Apply(slOnce, [length](QLineEdit& w) { w.setMaxLength(length > 0 ? length : 32767); });
  }
  void SetPasswordChar(char16_t ch) override {
    Apply(slPassword, [ch](QLineEdit& w) { w.setEchoMode(ch ? QLineEdit::Password : QLineEdit::Normal); });
  }
  void SetReadOnly(bool readOnly) override {
    Apply(slReadOnly, [readOnly](QLineEdit& w) { w.setReadOnly(readOnly); });
  }
  void SetBorder(bool border) override {
    Apply(slBorder, [border](QLineEdit& w) { w.setFrame(border); });
  }
};

class TQtMemo : public TQtControl<TMemoControl, QPlainTextEdit> {
 public:
  explicit TQtMemo(QWidget* parent) : TQtControl(parent, &Make, {.ClickOnRelease = true}) {}
  // Lines end with CR LF towards the engine, with LF in the widget.
  std::u16string Text() const override {
    QPlainTextEdit* w = Need();
    if (!w) return {};
    return w->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdU16String();
  }
  void SetText(const std::u16string& text) override {
    QString s = ToQString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Apply(slText, [s](QPlainTextEdit& w) { w.setPlainText(s); });
  }
  std::vector<std::u16string> DisplayedLines() const override {
    std::vector<std::u16string> lines;
    QPlainTextEdit* w = Need();
    if (!w) return lines;
    for (QTextBlock block = w->document()->begin(); block.isValid(); block = block.next()) {
      QString text = block.text();
      QTextLayout* layout = block.layout();
      if (!layout || layout->lineCount() == 0) {
        lines.push_back(text.toStdU16String());
        continue;
      }
      for (int i = 0; i < layout->lineCount(); ++i) {
        QTextLine line = layout->lineAt(i);
        QString piece = text.mid(line.textStart(), line.textLength());
        // A soft break leaves the space it broke at on the line above; it is not sent.
        if (i + 1 < layout->lineCount()) while (piece.endsWith(QLatin1Char(' '))) piece.chop(1);
        lines.push_back(piece.toStdU16String());
      }
    }
    return lines;
  }
  void SetWordWrap(bool wrap) override {
    Apply(slWrap, [wrap](QPlainTextEdit& w) {
      w.setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
  }
  void SetScrollBars(bool horizontal, bool vertical) override {
    Apply(slScrollBars, [horizontal, vertical](QPlainTextEdit& w) {
      w.setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
      w.setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    });
  }
  void SetReadOnly(bool readOnly) override {
    Apply(slReadOnly, [readOnly](QPlainTextEdit& w) { w.setReadOnly(readOnly); });
  }
  void SetBorder(bool border) override {
    Apply(slBorder, [border](QPlainTextEdit& w) { w.setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame); });
  }
  void MoveCaretToStart() override {
    Apply(slCaret, [](QPlainTextEdit& w) {
      QTextCursor cursor = w.textCursor();
      cursor.movePosition(QTextCursor::Start);
      w.setTextCursor(cursor);
      w.verticalScrollBar()->setValue(0);
      w.horizontalScrollBar()->setValue(0);
    });
  }

 private:
  static QPlainTextEdit* Make(QWidget* parent) {
    auto* w = new QPlainTextEdit(parent);
    w->setTabChangesFocus(true);
    return w;
  }
};

class TQtButton : public TQtControl<TButtonControl, QPushButton> {
 public:
  explicit TQtButton(QWidget* parent) : TQtControl(parent, &Make, {}) {}
  void SetCaption(const std::u16string& caption) override {
    FCaption = caption;
    QString s = ToQString(caption);
    s.replace(QLatin1Char('&'), QStringLiteral("&&"));
    Apply(slCaption, [s](QPushButton& w) { w.setText(s); });
  }
  std::u16string Caption() const override { return FCaption; }

 protected:
  void Wire(QPushButton& w) override {
    QObject::connect(&w, &QPushButton::clicked, Context(), [this] {
      if (OnClick) OnClick();
    });
  }

 private:
  static QPushButton* Make(QWidget* parent) {
    auto* w = new QPushButton(parent);
    w->setAutoDefault(false);
    return w;
  }
  std::u16string FCaption;
};

// A check box or radio button as its indicator alone, drawn to fill the widget: the document
// gives these controls a size of about 13 pixels, smaller than some styles' indicators with
// their margins.
template <class Button, QStyle::PrimitiveElement Indicator>
class TIndicatorButton : public Button {
 public:
  using Button::Button;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    this->initStyleOption(&option);
    option.rect = this->rect();
    painter.drawPrimitive(Indicator, option);
    if (this->hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.initFrom(this);
      focus.rect = this->rect();
      painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
  }
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// A form's check box.
using TFormCheckBox = TIndicatorButton<QCheckBox, QStyle::PE_IndicatorCheckBox>;

// A form's radio button: a click checks it but never unchecks it, as in a group (the document
// unchecks the others of its group). Moving the focus onto it checks nothing.
class TFormRadioButton : public TIndicatorButton<QRadioButton, QStyle::PE_IndicatorRadioButton> {
 public:
  using TIndicatorButton::TIndicatorButton;

 protected:
  void nextCheckState() override { setChecked(true); }
};

// A check box or radio button; W is the form's button class, shown as its Qt base.
template <class W>
class TQtCheck : public TQtControl<TCheckControl, QAbstractButton> {
 public:
  explicit TQtCheck(QWidget* parent) : TQtControl(parent, &Make, {}) {}
  // NB: the button is not exclusive, so its state is the last one set until the user clicks.
  bool Checked() const override { return FWidget ? FWidget->isChecked() : FChecked; }
  void SetChecked(bool checked) override {
    FChecked = checked;
    Apply(slChecked, [checked](QAbstractButton& w) { w.setChecked(checked); });
  }

 protected:
  void Wire(QAbstractButton& w) override {
    QObject::connect(&w, &QAbstractButton::clicked, Context(), [this] {
      if (OnClick) OnClick();
    });
  }

 private:
  static QAbstractButton* Make(QWidget* parent) {
    auto* w = new W(parent);
    w->setAutoExclusive(false);
    return w;
  }
  bool FChecked = false;
};

class TQtList : public TQtControl<TListControl, QListWidget> {
 public:
  explicit TQtList(QWidget* parent) : TQtControl(parent, &Make, {}) {}
  void SetItems(const std::vector<std::u16string>& items) override {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(items.size()));
    for (const auto& item : items) texts.push_back(ToQString(item));
    // New items end whatever was chosen among the old ones.
    Forget(slListState);
    Apply(slItems, [texts = std::move(texts)](QListWidget& w) {
      QSignalBlocker block(&w);
      w.clear();
      w.addItems(texts);
      w.setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    });
  }
  int ItemCount() const override {
    QListWidget* w = Need();
    return w ? w->count() : 0;
  }
  void SetMultiSelect(bool multi) override {
    FMulti = multi;
    Apply(slOnce, [multi](QListWidget& w) {
      w.setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    });
  }
  int ItemIndex() const override {
    QListWidget* w = Need();
    return w ? w->currentRow() : -1;
  }
  // In a multi-select list the item index is only the focused item; it selects nothing.
  void SetItemIndex(int index) override {
    Apply(slListState, [index, multi = FMulti](QListWidget& w) { ItemIndexOf(w, index, multi); });
  }
  bool Selected(int index) const override {
    QListWidget* w = Need();
    return w && index >= 0 && index < w->count() && w->item(index)->isSelected();
  }
  void SetSelected(int index, bool selected) override {
    Apply(slListState, [index, selected, multi = FMulti](QListWidget& w) {
      if (index < 0 || index >= w.count()) return;
      QSignalBlocker block(&w);
      if (!multi) {
        if (selected) ItemIndexOf(w, index, multi);
        return;
      }
      w.item(index)->setSelected(selected);
    });
  }
  void SetTopIndex(int index) override {
    Apply(slListState, [index](QListWidget& w) {
      if (index >= 0 && index < w.count()) w.scrollToItem(w.item(index), QAbstractItemView::PositionAtTop);
    });
  }
  void SetBorder(bool border) override {
    Apply(slBorder, [border](QListWidget& w) { w.setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame); });
  }

 protected:
  void Wire(QListWidget& w) override {
    QObject::connect(&w, &QListWidget::itemSelectionChanged, Context(), [this] { UserChanged(); });
  }

 private:
  static QListWidget* Make(QWidget* parent) {
    auto* w = new QListWidget(parent);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    return w;
  }
  static void ItemIndexOf(QListWidget& w, int index, bool multi) {
    QSignalBlocker block(&w);
    if (index < 0 || index >= w.count()) {
      w.setCurrentRow(-1, multi ? QItemSelectionModel::NoUpdate : QItemSelectionModel::Clear);
      return;
    }
    w.setCurrentRow(index, multi ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
  }
  void UserChanged() {
    if (OnChange) OnChange();
    if (OnClick) OnClick();
  }
  bool FMulti = false;
};

class TQtCombo : public TQtControl<TListControl, QComboBox> {
 public:
  explicit TQtCombo(QWidget* parent) : TQtControl(parent, &Make, {}) {}
  void SetItems(const std::vector<std::u16string>& items) override {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(items.size()));
    for (const auto& item : items) texts.push_back(ToQString(item));
    Forget(slListState);
    Apply(slItems, [texts = std::move(texts)](QComboBox& w) {
      QSignalBlocker block(&w);
      w.clear();
      w.addItems(texts);
      w.setCurrentIndex(-1);
    });
  }
  int ItemCount() const override {
    QComboBox* w = Need();
    return w ? w->count() : 0;
  }
  void SetMultiSelect(bool) override {}
  int ItemIndex() const override {
    QComboBox* w = Need();
    return w ? w->currentIndex() : -1;
  }
  void SetItemIndex(int index) override {
    Apply(slListState, [index](QComboBox& w) {
      QSignalBlocker block(&w);
      w.setCurrentIndex(index >= 0 && index < w.count() ? index : -1);
    });
  }
  bool Selected(int index) const override { return index >= 0 && index == ItemIndex(); }
  void SetSelected(int index, bool selected) override {
    if (selected) SetItemIndex(index);
  }
  void SetTopIndex(int) override {}
  void SetBorder(bool border) override {
    FFrame = border;
    Apply(slBorder, [border](QComboBox& w) { w.setFrame(border); });
  }
  int FrameWidth() const override {
    if (FWidget) return FrameWidthOf(*FWidget);
    // Without a widget yet: the same question to a throw-away one with the same font and
    // frame, once for each.
    using TKey = std::tuple<QString, bool, const void*>;
    static std::map<TKey, int> widths;
    if (!FFont) return Need() ? FrameWidthOf(*FWidget) : 0;
    const QFont font = QtFontEntryFor(*FFont)->Font();
    TKey key{font.key(), FFrame, QApplication::style()};
    auto at = widths.find(key);
    if (at != widths.end()) return at->second;
    QComboBox probe;
    probe.setEditable(false);
    probe.setFont(font);
    probe.setFrame(FFrame);
    const int width = FrameWidthOf(probe);
    widths.emplace(key, width);
    return width;
  }

 protected:
  void Wire(QComboBox& w) override {
    QObject::connect(&w, &QComboBox::activated, Context(), [this](int) {
      if (OnChange) OnChange();
      if (OnClick) OnClick();
    });
  }

 private:
  static QComboBox* Make(QWidget* parent) {
    auto* w = new QComboBox(parent);
    w->setEditable(false);
    return w;
  }
  static int FrameWidthOf(const QComboBox& w) {
    QStyleOptionComboBox option;
    option.initFrom(&w);
    option.editable = false;
    option.frame = w.hasFrame();
    QSize bare = w.style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(0, 0), &w);
    return std::max(0, bare.width() - QtScrollBarWidth());
  }
  bool FFrame = true;
};

class TQtPanel : public TQtControl<TPanelControl, QFrame> {
 public:
  explicit TQtPanel(QWidget* parent) : TQtControl(parent, &Make, {.ClickOnRelease = true}) {}
  void* NativeHandle() override { return static_cast<QWidget*>(Need()); }
  bool PaintTo(TBitmap& bitmap) override {
    QFrame* w = Need();
    if (!w || bitmap.Empty()) return false;
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      w->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    bitmap = FromQImage(image);
    return !bitmap.Empty();
  }
  void SetName(const std::string& name) override {
    Apply(slName, [n = QString::fromStdString(name)](QFrame& w) { w.setObjectName(n); });
  }

 private:
  static QFrame* Make(QWidget* parent) {
    auto* w = new QFrame(parent);
    w->setFrameShape(QFrame::Box);
    w->setAutoFillBackground(true);
    return w;
  }
};

// The 1 x 1 focus holder that gives a link its tab stop.
class ThtTabcontrol : public TQtControl<TControl, QWidget> {
 public:
  explicit ThtTabcontrol(QWidget* parent) : TQtControl(parent, &Make, {.ClickOnRelease = true}) {
    SetBounds(-4000, 0, 1, 1);
  }

 private:
  static QWidget* Make(QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setFocusPolicy(Qt::StrongFocus);
    return w;
  }
};

class TQtTimer : public TTimer {
 public:
  TQtTimer() {
    FTimer.setInterval(1000);
    QObject::connect(&FTimer, &QTimer::timeout, &FTimer, [this] {
      if (OnTimer) OnTimer();
    });
  }
  void SetInterval(int milliseconds) override { FTimer.setInterval(std::max(0, milliseconds)); }
  int Interval() const override { return FTimer.interval(); }
  void SetEnabled(bool enabled) override {
    if (enabled) FTimer.start();
    else FTimer.stop();
  }
  bool Enabled() const override { return FTimer.isActive(); }

 private:
  QTimer FTimer;
};

}  // namespace

std::unique_ptr<TEditControl> TQtControlFactory::CreateEdit() const { return std::make_unique<TQtEdit>(FPanel); }
std::unique_ptr<TMemoControl> TQtControlFactory::CreateMemo() const { return std::make_unique<TQtMemo>(FPanel); }
std::unique_ptr<TButtonControl> TQtControlFactory::CreateButton() const {
  return std::make_unique<TQtButton>(FPanel);
}
std::unique_ptr<TCheckControl> TQtControlFactory::CreateCheckBox() const {
  return std::make_unique<TQtCheck<TFormCheckBox>>(FPanel);
}
std::unique_ptr<TCheckControl> TQtControlFactory::CreateRadioButton() const {
  return std::make_unique<TQtCheck<TFormRadioButton>>(FPanel);
}
std::unique_ptr<TListControl> TQtControlFactory::CreateListBox() const { return std::make_unique<TQtList>(FPanel); }
std::unique_ptr<TListControl> TQtControlFactory::CreateComboBox() const { return std::make_unique<TQtCombo>(FPanel); }
std::unique_ptr<TPanelControl> TQtControlFactory::CreatePanel() const { return std::make_unique<TQtPanel>(FPanel); }
std::unique_ptr<TControl> TQtControlFactory::CreateTabControl() const {
  return std::make_unique<ThtTabcontrol>(FPanel);
}

std::unique_ptr<TTimer> CreateQtTimer() { return std::make_unique<TQtTimer>(); }

int QtScrollBarWidth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

QWidget* QtWidgetOf(TControl& control) {
  auto* holder = dynamic_cast<TQtWidgetHolder*>(&control);
  return holder ? holder->HeldWidget() : nullptr;
}

TKeyEvent QtKeyEvent(const QKeyEvent& e) { return ToKeyEvent(e); }

}  // namespace engine
