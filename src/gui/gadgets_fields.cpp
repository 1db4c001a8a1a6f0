// String fields and spin fields (a digit field with up/down arrows).
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/internal.h"

namespace gui {
using namespace detail;
namespace {

Qt::Alignment FieldAlign(int flags) {
  if (flags & StringCenter) return Qt::AlignHCenter | Qt::AlignVCenter;
  if (flags & StringRight) return Qt::AlignRight | Qt::AlignVCenter;
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// User edits post TypeChange; Return posts TypeReturn; focus events come from the filter.
void WireEdit(QLineEdit* e, int n) {
  QObject::connect(e, &QLineEdit::textEdited, [n] { EnqueueGadget(n, TypeChange); });
  QObject::connect(e, &QLineEdit::returnPressed, [n] { EnqueueGadget(n, TypeReturn); });
}

// Sets a field's text. Setting the text a field shows, with the caret at its end, nothing
// selected and no edit to undo, is skipped: QLineEdit::setText would only repeat that state.
void SetFieldText(QLineEdit* e, const QString& t) {
  if (e->text() == t && e->cursorPosition() == t.size() && !e->hasSelectedText() && !e->isUndoAvailable() &&
      !e->isRedoAvailable() && !e->isModified())
    return;
  e->setText(t);
}

// Digits only. One validator serves every numeric field: a regular expression per field
// would be compiled once for each of the thousands of fields on the pages.
class DigitsValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    for (QChar c : input)
      if (c < u'0' || c > u'9') return Invalid;
    return Acceptable;
  }
};

QValidator* Digits() {
  static QPointer<QValidator> shared;
  if (!shared) shared = new DigitsValidator(QCoreApplication::instance());
  return shared;
}

// A number as the program reads one: decimal digits, or "$" and hexadecimal digits, or "%"
// and binary digits. A lone "$" or "%" is a number still being typed.
class NumberValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    if (input.isEmpty()) return Acceptable;
    const QChar lead = input[0];
    const bool hex = lead == u'$', binary = lead == u'%';
    for (qsizetype i = hex || binary ? 1 : 0; i < input.size(); ++i) {
      const QChar c = input[i];
      const bool digit = binary ? (c == u'0' || c == u'1')
                                : (c >= u'0' && c <= u'9') ||
                                      (hex && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
      if (!digit) return Invalid;
    }
    return (hex || binary) && input.size() == 1 ? Intermediate : Acceptable;
  }
};

QValidator* Numbers() {
  static QPointer<QValidator> shared;
  if (!shared) shared = new NumberValidator(QCoreApplication::instance());
  return shared;
}

struct StringG : Gadget {
  QLineEdit* e = nullptr;
  void SetText(const std::string& t) override { SetFieldText(e, Q(t)); }
  std::string GetText() override { return S(e->text()); }
  void SetState(int) override {}
  int GetState() override { return e->text().toInt(); }
  void SetAttribute(int a, int v) override {
    if (a == AttrMaximum) e->setMaxLength(v > 0 ? v : 32767);
  }
};

struct SpinG : Gadget {
  QLineEdit* e = nullptr;
  QToolButton* up = nullptr;
  QToolButton* down = nullptr;
  int min = 0, max = 0;
  void SetText(const std::string& t) override { SetFieldText(e, Q(t)); }
  std::string GetText() override { return S(e->text()); }
  // The number of the text (0 when it holds none); the text is never clamped.
  void SetState(int v) override { SetFieldText(e, QString::number(v)); }
  int GetState() override { return e->text().trimmed().toInt(); }
  void SetAttribute(int a, int v) override {
    if (a == AttrMinimum) min = v;
    if (a == AttrMaximum) max = v;
  }
  int GetAttribute(int a) override { return a == AttrMinimum ? min : a == AttrMaximum ? max : 0; }
  QWidget* FocusWidget() override { return e; }
  void SetFont(const QFont& f) override {
    widget->setFont(f);
    e->setFont(f);
  }
  void SetColor(int which, int colour) override {
    if (ColourShown(which, colour)) return;
    colours[which] = colour;
    ApplyPalette(e, which, colour);
    NoteColour(which, colour);
  }
};

QToolButton* Arrow(Qt::ArrowType t, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setArrowType(t);
  b->setAutoRepeat(true);
  b->setFocusPolicy(Qt::NoFocus);   // the field keeps the focus
  b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  b->setFixedWidth(16);
  b->setObjectName(t == Qt::UpArrow ? "up" : "down");
  return b;
}
}  // namespace

int StringGadget(int gadget, int x, int y, int w, int h, const std::string& text, int flags) {
  auto* g = new StringG;
  g->kind = KindString;
  g->postsFocus = true;
  g->e = new QLineEdit(Q(text), CurrentListParent());
  g->widget = g->e;
  g->e->setAlignment(FieldAlign(flags));
  g->e->setReadOnly(flags & StringReadOnly);
  if (flags & StringPassword) g->e->setEchoMode(QLineEdit::Password);
  if (flags & StringBorderless) g->e->setFrame(false);
  if (flags & StringNumeric)
    g->e->setValidator(Digits());
  else if (flags & StringNumber)
    g->e->setValidator(Numbers());
  int n = Register(gadget, g, x, y, w, h);
  if (n >= 0) WireEdit(g->e, n);
  return n;
}

int SpinGadget(int gadget, int x, int y, int w, int h, int min, int max, int flags) {
  auto* g = new SpinG;
  g->kind = KindSpin;
  g->postsFocus = true;
  g->min = min;
  g->max = max;
  auto* box = new QWidget(CurrentListParent());
  g->widget = box;
  g->e = new QLineEdit(box);
  g->e->setReadOnly(flags & SpinReadOnly);
  if (flags & SpinNumeric)
    g->e->setValidator(Digits());
  g->up = Arrow(Qt::UpArrow, box);
  g->down = Arrow(Qt::DownArrow, box);
  auto* arrows = new QVBoxLayout;
  arrows->setContentsMargins(0, 0, 0, 0);
  arrows->setSpacing(0);
  arrows->addWidget(g->up);
  arrows->addWidget(g->down);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(g->e, 1);
  row->addLayout(arrows);
  box->setFocusProxy(g->e);
  int n = Register(gadget, g, x, y, w, h);
  if (n < 0) return -1;
  WireEdit(g->e, n);
  QObject::connect(g->up, &QToolButton::clicked, [n] { EnqueueGadget(n, TypeUp); });
  QObject::connect(g->down, &QToolButton::clicked, [n] { EnqueueGadget(n, TypeDown); });
  return n;
}

bool GadgetTextEdited(int gadget) {
  Gadget* g = FindGadget(gadget);
  auto* e = g ? qobject_cast<QLineEdit*>(g->FocusWidget()) : nullptr;
  return !e || e->isModified();
}

void SelectAllText(int gadget) {
  Gadget* g = FindGadget(gadget);
  if (!g) return;
  if (auto* e = qobject_cast<QLineEdit*>(g->FocusWidget())) e->selectAll();
}

void SetTextSelection(int gadget, int start, int length) {
  Gadget* g = FindGadget(gadget);
  if (!g) return;
  if (auto* e = qobject_cast<QLineEdit*>(g->FocusWidget())) {
    if (start < 0) start = e->text().size();
    e->setSelection(start, length);
    if (length == 0) e->setCursorPosition(start);
  }
}

}  // namespace gui
