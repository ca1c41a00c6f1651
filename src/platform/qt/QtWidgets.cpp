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
#include <type_traits>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtFontEntry.h"
#include "platform/qt/QtFontSystem.h"

namespace engine {
namespace {

// The dynamic property that carries a control's place in the panel's tab order.
constexpr char kTabOrderProperty[] = "vellorinTabOrder";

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

// Rebuilds the focus chain of a panel's controls: those given a place in the tab order first,
// by their numbers, then the others in the order they were made.
void ApplyTabOrder(QWidget* panel) {
  if (!panel) return;
  std::vector<std::pair<int, QWidget*>> ordered;
  std::vector<QWidget*> rest;
  for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    QVariant v = w->property(kTabOrderProperty);
    if (v.isValid()) ordered.emplace_back(v.toInt(), w);
    else if (w->focusPolicy() != Qt::NoFocus) rest.push_back(w);
  }
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<QWidget*> chain;
  for (const auto& o : ordered) chain.push_back(o.second);
  chain.insert(chain.end(), rest.begin(), rest.end());
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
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

// The common part of every control: the widget, its geometry, visibility, focus and events.
template <class Base, class W>
class TQtControl : public Base, public TQtWidgetHolder {
 public:
  TQtControl(W* widget, TEventRoutes routes) : FWidget(widget), FRoutes(routes), FFilter(new TFilter(this)) {
    widget->setGeometry(-4000, 0, std::max(1, widget->sizeHint().width()), std::max(1, widget->sizeHint().height()));
    widget->setMouseTracking(true);
    widget->installEventFilter(FFilter);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
      area->viewport()->setMouseTracking(true);
      area->viewport()->installEventFilter(FFilter);
    }
    widget->hide();
  }
  ~TQtControl() override {
    delete FFilter;
    if (!FWidget) return;
    // NB: the control may be freed from within one of its own events (a submit that loads
    // another page); the widget leaves the panel now and is deleted later.
    FWidget->hide();
    FWidget->deleteLater();
  }

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override {
    if (FWidget) FWidget->setGeometry(ALeft, ATop, std::max(0, AWidth), std::max(0, AHeight));
  }
  TRect BoundsRect() const override {
    if (!FWidget) return TRect{};
    QRect g = FWidget->geometry();
    return TRect{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
  }
  void Show(bool visible) override {
    if (FWidget) FWidget->setVisible(visible);
  }
  bool Visible() const override { return FWidget && FWidget->isVisible(); }
  void SetEnabled(bool enabled) override {
    if (FWidget) FWidget->setEnabled(enabled);
  }
  bool CanFocus() const override {
    return FWidget && FWidget->isVisible() && FWidget->isEnabled() && FWidget->focusPolicy() != Qt::NoFocus;
  }
  void SetFocus() override {
    if (FWidget) FWidget->setFocus(Qt::OtherFocusReason);
  }
  bool Focused() const override { return FWidget && FWidget->hasFocus(); }
  void SetTabStop(bool stop) override {
    if (FWidget) FWidget->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
  bool TabStop() const override { return FWidget && (FWidget->focusPolicy() & Qt::TabFocus); }
  void SetTabOrder(int order) override {
    if (!FWidget) return;
    FWidget->setProperty(kTabOrderProperty, order);
    ApplyTabOrder(FWidget->parentWidget());
  }
  void SetFont(const TFontSpec& font) override {
    // The shared entry's font: a whole TQtFont would measure the face's metrics for nothing.
    if (FWidget) FWidget->setFont(QtFontEntryFor(font)->Font());
  }
  void SetColor(TColor color) override {
    if (!FWidget) return;
    QPalette p = FWidget->parentWidget() ? FWidget->parentWidget()->palette() : QApplication::palette();
    if (color != clNone) p.setColor(QPalette::Base, ToQColor(color));
    FWidget->setPalette(p);
  }
  void SetHint(const std::u16string& hint) override {
    if (FWidget) FWidget->setToolTip(ToQString(hint));
  }

  QWidget* HeldWidget() const override { return FWidget; }

 protected:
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

 private:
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

  TEventRoutes FRoutes;
  TFilter* FFilter;  // owned; not parented, so that it dies with the control
};

// ---------------------------------------------------------------------------------------

class TQtEdit : public TQtControl<TEditControl, QLineEdit> {
 public:
  explicit TQtEdit(QWidget* parent) : TQtControl(new QLineEdit(parent), {.ClickOnRelease = true, .KeyPress = true}) {}
  std::u16string Text() const override { return FWidget ? FWidget->text().toStdU16String() : std::u16string(); }
  void SetText(const std::u16string& text) override {
    if (!FWidget) return;
    FWidget->setText(ToQString(text));
    FWidget->setCursorPosition(0);
  }
  void SetMaxLength(int length) override {
    if (FWidget) FWidget->setMaxLength(length > 0 ? length : 32767);
  }
  void SetPasswordChar(char16_t ch) override {
    if (FWidget) FWidget->setEchoMode(ch ? QLineEdit::Password : QLineEdit::Normal);
  }
  void SetReadOnly(bool readOnly) override {
    if (FWidget) FWidget->setReadOnly(readOnly);
  }
  void SetBorder(bool border) override {
    if (FWidget) FWidget->setFrame(border);
  }
};

class TQtMemo : public TQtControl<TMemoControl, QPlainTextEdit> {
 public:
  explicit TQtMemo(QWidget* parent) : TQtControl(new QPlainTextEdit(parent), {.ClickOnRelease = true}) {
    FWidget->setTabChangesFocus(true);
  }
  // Lines end with CR LF towards the engine, with LF in the widget.
  std::u16string Text() const override {
    if (!FWidget) return {};
    return FWidget->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdU16String();
  }
  void SetText(const std::u16string& text) override {
    if (!FWidget) return;
    QString s = ToQString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    FWidget->setPlainText(s);
  }
  std::vector<std::u16string> DisplayedLines() const override {
    std::vector<std::u16string> lines;
    if (!FWidget) return lines;
    for (QTextBlock block = FWidget->document()->begin(); block.isValid(); block = block.next()) {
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
    if (FWidget) FWidget->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  }
  void SetScrollBars(bool horizontal, bool vertical) override {
    if (!FWidget) return;
    FWidget->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    FWidget->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  }
  void SetReadOnly(bool readOnly) override {
    if (FWidget) FWidget->setReadOnly(readOnly);
  }
  void SetBorder(bool border) override {
    if (FWidget) FWidget->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
  }
  void MoveCaretToStart() override {
    if (!FWidget) return;
    QTextCursor cursor = FWidget->textCursor();
    cursor.movePosition(QTextCursor::Start);
    FWidget->setTextCursor(cursor);
    FWidget->verticalScrollBar()->setValue(0);
    FWidget->horizontalScrollBar()->setValue(0);
  }
};

class TQtButton : public TQtControl<TButtonControl, QPushButton> {
 public:
  explicit TQtButton(QWidget* parent) : TQtControl(new QPushButton(parent), {}) {
    FWidget->setAutoDefault(false);
    QObject::connect(FWidget, &QPushButton::clicked, Context(), [this] {
      if (OnClick) OnClick();
    });
  }
  void SetCaption(const std::u16string& caption) override {
    FCaption = caption;
    if (!FWidget) return;
    QString s = ToQString(caption);
    s.replace(QLatin1Char('&'), QStringLiteral("&&"));
    FWidget->setText(s);
  }
  std::u16string Caption() const override { return FCaption; }

 private:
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

template <class W>
class TQtCheck : public TQtControl<TCheckControl, W> {
 public:
  explicit TQtCheck(W* widget) : TQtControl<TCheckControl, W>(widget, {}) {
    widget->setAutoExclusive(false);
    QObject::connect(widget, &QAbstractButton::clicked, this->Context(), [this] {
      if (this->OnClick) this->OnClick();
    });
  }
  bool Checked() const override { return this->FWidget && this->FWidget->isChecked(); }
  void SetChecked(bool checked) override {
    if (this->FWidget) this->FWidget->setChecked(checked);
  }
};

class TQtList : public TQtControl<TListControl, QListWidget> {
 public:
  explicit TQtList(QWidget* parent) : TQtControl(new QListWidget(parent), {}) {
    FWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(FWidget, &QListWidget::itemSelectionChanged, Context(), [this] { UserChanged(); });
  }
  void SetItems(const std::vector<std::u16string>& items) override {
    if (!FWidget) return;
    QSignalBlocker block(FWidget);
    FWidget->clear();
    for (const auto& item : items) FWidget->addItem(ToQString(item));
    FWidget->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
  }
  int ItemCount() const override { return FWidget ? FWidget->count() : 0; }
  void SetMultiSelect(bool multi) override {
    if (!FWidget) return;
    FMulti = multi;
    FWidget->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  }
  int ItemIndex() const override { return FWidget ? FWidget->currentRow() : -1; }
  // In a multi-select list the item index is only the focused item; it selects nothing.
  void SetItemIndex(int index) override {
    if (!FWidget) return;
    QSignalBlocker block(FWidget);
    if (index < 0 || index >= FWidget->count()) {
      FWidget->setCurrentRow(-1, FMulti ? QItemSelectionModel::NoUpdate : QItemSelectionModel::Clear);
      return;
    }
    FWidget->setCurrentRow(index, FMulti ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
  }
  bool Selected(int index) const override {
    return FWidget && index >= 0 && index < FWidget->count() && FWidget->item(index)->isSelected();
  }
  void SetSelected(int index, bool selected) override {
    if (!FWidget || index < 0 || index >= FWidget->count()) return;
    QSignalBlocker block(FWidget);
    if (!FMulti) {
      if (selected) SetItemIndex(index);
      return;
    }
    FWidget->item(index)->setSelected(selected);
  }
  void SetTopIndex(int index) override {
    if (FWidget && index >= 0 && index < FWidget->count())
      FWidget->scrollToItem(FWidget->item(index), QAbstractItemView::PositionAtTop);
  }
  void SetBorder(bool border) override {
    if (FWidget) FWidget->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
  }

 private:
  void UserChanged() {
    if (OnChange) OnChange();
    if (OnClick) OnClick();
  }
  bool FMulti = false;
};

class TQtCombo : public TQtControl<TListControl, QComboBox> {
 public:
  explicit TQtCombo(QWidget* parent) : TQtControl(new QComboBox(parent), {}) {
    FWidget->setEditable(false);
    QObject::connect(FWidget, &QComboBox::activated, Context(), [this](int) {
      if (OnChange) OnChange();
      if (OnClick) OnClick();
    });
  }
  void SetItems(const std::vector<std::u16string>& items) override {
    if (!FWidget) return;
    QSignalBlocker block(FWidget);
    FWidget->clear();
    for (const auto& item : items) FWidget->addItem(ToQString(item));
    FWidget->setCurrentIndex(-1);
  }
  int ItemCount() const override { return FWidget ? FWidget->count() : 0; }
  void SetMultiSelect(bool) override {}
  int ItemIndex() const override { return FWidget ? FWidget->currentIndex() : -1; }
  void SetItemIndex(int index) override {
    if (!FWidget) return;
    QSignalBlocker block(FWidget);
    FWidget->setCurrentIndex(index >= 0 && index < FWidget->count() ? index : -1);
  }
  bool Selected(int index) const override { return index >= 0 && index == ItemIndex(); }
  void SetSelected(int index, bool selected) override {
    if (selected) SetItemIndex(index);
  }
  void SetTopIndex(int) override {}
  void SetBorder(bool border) override {
    if (FWidget) FWidget->setFrame(border);
  }
  int FrameWidth() const override {
    if (!FWidget) return 0;
    QStyleOptionComboBox option;
    option.initFrom(FWidget);
    option.editable = false;
    option.frame = FWidget->hasFrame();
    QSize bare = FWidget->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(0, 0), FWidget);
    return std::max(0, bare.width() - QtScrollBarWidth());
  }
};

class TQtPanel : public TQtControl<TPanelControl, QFrame> {
 public:
  explicit TQtPanel(QWidget* parent) : TQtControl(new QFrame(parent), {.ClickOnRelease = true}) {
    FWidget->setFrameShape(QFrame::Box);
    FWidget->setAutoFillBackground(true);
  }
  void* NativeHandle() override { return static_cast<QWidget*>(FWidget); }
  bool PaintTo(TBitmap& bitmap) override {
    if (!FWidget || bitmap.Empty()) return false;
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      FWidget->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    bitmap = FromQImage(image);
    return !bitmap.Empty();
  }
  void SetName(const std::string& name) override {
    if (FWidget) FWidget->setObjectName(QString::fromStdString(name));
  }
};

// The 1 x 1 focus holder that gives a link its tab stop.
class ThtTabcontrol : public TQtControl<TControl, QWidget> {
 public:
  explicit ThtTabcontrol(QWidget* parent) : TQtControl(new QWidget(parent), {.ClickOnRelease = true}) {
    FWidget->setFocusPolicy(Qt::StrongFocus);
    FWidget->setGeometry(-4000, 0, 1, 1);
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
  return std::make_unique<TQtCheck<QCheckBox>>(new TFormCheckBox(FPanel));
}
std::unique_ptr<TCheckControl> TQtControlFactory::CreateRadioButton() const {
  return std::make_unique<TQtCheck<QRadioButton>>(new TFormRadioButton(FPanel));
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
