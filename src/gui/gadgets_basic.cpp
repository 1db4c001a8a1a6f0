// Buttons, labels, check boxes, options, frames, images, progress bars and links.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "gui/internal.h"

namespace gui {
using namespace detail;
namespace {

QString Mnemonic(const std::string& t) { return Q(t).replace("&", "&&"); }

// A button with an optional toggle state; clicks post TypeLeftClick.
struct ButtonG : Gadget {
  QPushButton* b = nullptr;
  int image = -1, pressedImage = -1;
  qint64 iconKey = 0;   // the cache key of the pixmap the icon shows
  void SetText(const std::string& t) override { b->setText(Mnemonic(t)); }
  std::string GetText() override { return S(b->text().replace("&&", "&")); }
  void SetState(int s) override {
    b->setChecked(s != 0);
    ShowImage();
  }
  int GetState() override { return b->isCheckable() && b->isChecked() ? 1 : 0; }
  void SetAttribute(int a, int v) override {
    if (a == AttrButtonImage) image = v;
    if (a == AttrButtonPressedImage) pressedImage = v;
    ShowImage();
  }
  int GetAttribute(int a) override {
    return a == AttrButtonImage ? image : a == AttrButtonPressedImage ? pressedImage : 0;
  }
  // A picture's icon is made once (Icon): every new icon would leave the pixmaps Qt
  // derives from it (hover, disabled) in its pixmap cache, so a function key toggled
  // between its two pictures, or a button set to the same picture on every poll, would
  // fill that cache with dead entries.
  void ShowImage() {
    if (kind != KindButtonImage) return;
    int shown = (b->isChecked() && pressedImage >= 0) ? pressedImage : image;
    QPixmap p = Pixmap(shown);
    if (!p.isNull() && p.cacheKey() == iconKey) return;
    iconKey = p.cacheKey();
    b->setIcon(Icon(shown));
    b->setIconSize(p.size());
  }
};

int MakeButton(int gadget, int kind, int x, int y, int w, int h, const std::string& text, int image,
               int flags) {
  auto* g = new ButtonG;
  g->kind = kind;
  g->b = new QPushButton(CurrentListParent());
  g->widget = g->b;
  g->b->setText(Mnemonic(text));
  g->b->setCheckable(flags & ButtonToggle);
  g->b->setFocusPolicy((flags & ButtonTabFocus) ? Qt::TabFocus : Qt::StrongFocus);
  if (flags & ButtonLeft) g->b->setStyleSheet("text-align: left; padding-left: 4px;");
  if (flags & ButtonRight) g->b->setStyleSheet("text-align: right; padding-right: 4px;");
  if (flags & ButtonDefault) g->b->setDefault(true);
  g->image = image;
  int n = Register(gadget, g, x, y, w, h);
  if (n < 0) return -1;
  g->ShowImage();
  QObject::connect(g->b, &QPushButton::clicked, [n, g] {
    g->ShowImage();
    EnqueueGadget(n, TypeLeftClick);
  });
  return n;
}

// '\r' (and "\r\n") break lines in a text gadget; the text reads back as it was set.
QString Lines(const std::string& t) { return Q(t).replace("\r\n", "\n").replace('\r', '\n'); }

struct TextG : Gadget {
  QLabel* l = nullptr;
  std::string text;
  void SetText(const std::string& t) override {
    if (t == text) return;   // the label shows it already
    text = t;
    l->setText(Lines(t));
  }
  std::string GetText() override { return text; }
  // The text's own lines, unwrapped, plus the frame.
  QSize Required() override {
    QFontMetrics fm(l->font());
    QSize text = fm.size(0, l->text());
    int widest = 0;   // measured as MeasureTextWidth measures, line by line
    for (const QString& line : l->text().split('\n')) widest = std::max(widest, TextAdvance(l->font(), line));
    int frame = 2 * l->frameWidth();
    return QSize(widest + frame, text.height() + frame);
  }
};

struct CheckG : Gadget {
  QCheckBox* c = nullptr;
  void SetText(const std::string& t) override { c->setText(Mnemonic(t)); }
  std::string GetText() override { return S(c->text().replace("&&", "&")); }
  void SetState(int s) override {
    const Qt::CheckState state = s == 1 ? Qt::Checked : s == -1 ? Qt::PartiallyChecked : Qt::Unchecked;
    if (c->checkState() != state) c->setCheckState(state);   // else only a repaint
  }
  int GetState() override {
    return c->checkState() == Qt::Checked ? 1 : c->checkState() == Qt::PartiallyChecked ? -1 : 0;
  }
};

struct OptionG : Gadget {
  QRadioButton* r = nullptr;
  std::shared_ptr<QButtonGroup> group;
  void SetText(const std::string& t) override { r->setText(Mnemonic(t)); }
  std::string GetText() override { return S(r->text().replace("&&", "&")); }
  void SetState(int s) override {
    if (r->isChecked() == (s != 0)) return;
    if (s) {
      r->setChecked(true);
      return;
    }
    group->setExclusive(false);   // an exclusive group cannot clear its checked button
    r->setChecked(false);
    group->setExclusive(true);
  }
  int GetState() override { return r->isChecked() ? 1 : 0; }
  ~OptionG() override { group->removeButton(r); }
};

// A group frame: a thin line box whose title interrupts the top line, so the first row of
// gadgets placed a line below the frame's top edge stays clear of the border.
class FrameBox : public QWidget {
 public:
  QString title;
  int flags = 0;
  // Room left of the title and the gap between the title and the line.
  static constexpr int kIndent = 8, kGap = 2;
  int LineY() const { return QFontMetrics(font()).height() / 2; }
  int TitleWidth() const { return title.isEmpty() ? 0 : TextAdvance(font(), title); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QColor line = palette().color(QPalette::Window).darker(135);
    const QColor light = palette().color(QPalette::Light);
    const int top = LineY(), right = width() - 1, bottom = height() - 1;
    const int cutFrom = title.isEmpty() ? right : kIndent - kGap;
    const int cutTo = title.isEmpty() ? right : std::min(right, kIndent + TitleWidth() + kGap);
    auto box = [&](int inset, const QColor& c) {
      p.setPen(c);
      p.drawLine(inset, top + inset, inset, bottom - 1 + inset);
      p.drawLine(inset, bottom - 1 + inset, right - 1 + inset, bottom - 1 + inset);
      p.drawLine(right - 1 + inset, top + inset, right - 1 + inset, bottom - 1 + inset);
      p.drawLine(inset, top + inset, std::max(inset, cutFrom), top + inset);
      if (cutTo < right - 1) p.drawLine(cutTo, top + inset, right - 1 + inset, top + inset);
    };
    if (!(flags & FrameFlat)) box(1, light);   // the etched look: a light line under the dark
    box(0, line);
    if (flags & FrameDouble) {
      p.setPen(line);
      p.drawRect(2, top + 2, right - 4, bottom - top - 4);
    }
    if (title.isEmpty()) return;
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.setFont(font());
    p.drawText(QRect(kIndent, 0, width() - kIndent, QFontMetrics(font()).height()),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title);
  }
};

struct FrameG : Gadget {
  FrameBox* f = nullptr;
  void SetText(const std::string& t) override {
    f->title = Q(t);
    f->update();
  }
  std::string GetText() override { return S(f->title); }
  // The title with the indent before it and a gap after it.
  QSize Required() override {
    return QSize(FrameBox::kIndent + f->TitleWidth() + FrameBox::kIndent, QFontMetrics(f->font()).height());
  }
};

struct ImageG : Gadget {
  QLabel* l = nullptr;
  int image = -1;
  void SetState(int img) override {
    image = img;
    l->setPixmap(Pixmap(img));
  }
  int GetState() override { return image; }
};

// A bar set on every step of a fast loop would be painted on each visible step, and
// painting it costs more than such a step. Its state takes every value at once; the
// bar shows the ends of its range at once and other values at most every
// kProgressPaintMs, the last one at the latest that long after it was set.
constexpr int kProgressPaintMs = 100;

struct ProgressG : Gadget {
  QProgressBar* p = nullptr;
  int value = 0;
  QElapsedTimer shown;     // since the bar last took a value
  QTimer* late = nullptr;  // shows a value held back when no later one comes
  void Show() {
    late->stop();
    p->setValue(value);
    shown.start();
  }
  void SetState(int v) override {
    value = std::clamp(v, p->minimum(), p->maximum());
    const bool end = value == p->minimum() || value == p->maximum();
    if (value == p->value()) {
      late->stop();
    } else if (end || !shown.isValid() || shown.elapsed() >= kProgressPaintMs) {
      Show();
    } else if (!late->isActive()) {
      late->start(int(kProgressPaintMs - shown.elapsed()));
    }
  }
  int GetState() override { return value; }
  void SetAttribute(int a, int v) override {
    Show();
    if (a == AttrMinimum) p->setMinimum(v);
    if (a == AttrMaximum) p->setMaximum(v);
    value = p->value();
  }
  int GetAttribute(int a) override { return a == AttrMinimum ? p->minimum() : a == AttrMaximum ? p->maximum() : 0; }
  void SetColor(int which, int colour) override {
    colours[which] = colour;
    QPalette pal = p->palette();
    if (which == ColorFront) pal.setColor(QPalette::Highlight, Colour(colour));
    if (which == ColorBack) pal.setColor(QPalette::Base, Colour(colour)), pal.setColor(QPalette::Window, Colour(colour));
    p->setPalette(pal);
  }
};

struct LinkG : Gadget {
  QLabel* l = nullptr;
  int normal = 0x0000FF, hover = 0xFF0000;
  void SetText(const std::string& t) override { l->setText(Q(t)); }
  std::string GetText() override { return S(l->text()); }
  void SetColor(int which, int colour) override {
    colours[which] = colour;
    if (which == ColorFront) normal = colour;
    Paint(false);
  }
  void Paint(bool over) { ApplyPalette(l, ColorFront, over ? hover : normal); }
};

// Links change colour under the mouse and post TypeLeftClick on a click.
class LinkLabel : public QLabel {
 public:
  LinkG* g = nullptr;
 protected:
  void enterEvent(QEnterEvent*) override { g->Paint(true); }
  void leaveEvent(QEvent*) override { g->Paint(false); }
  void mouseReleaseEvent(QMouseEvent* ev) override {
    QLabel::mouseReleaseEvent(ev);
    if (rect().contains(ev->position().toPoint())) EnqueueGadget(g->number, TypeLeftClick);
  }
};

// Pictures post TypeLeftClick when the left button is released over them.
class ImageLabel : public QLabel {
 public:
  ImageG* g = nullptr;
 protected:
  void mousePressEvent(QMouseEvent* ev) override { ev->accept(); }
  void mouseReleaseEvent(QMouseEvent* ev) override {
    ev->accept();
    if (ev->button() == Qt::LeftButton && rect().contains(ev->position().toPoint()))
      EnqueueGadget(g->number, TypeLeftClick);
  }
};
}  // namespace

int ButtonGadget(int gadget, int x, int y, int w, int h, const std::string& text, int flags) {
  return MakeButton(gadget, KindButton, x, y, w, h, text, -1, flags);
}

int ButtonImageGadget(int gadget, int x, int y, int w, int h, int image, int flags) {
  return MakeButton(gadget, KindButtonImage, x, y, w, h, "", image, flags);
}

int TextGadget(int gadget, int x, int y, int w, int h, const std::string& text, int flags) {
  auto* g = new TextG;
  g->kind = KindText;
  g->text = text;
  g->l = new QLabel(Lines(text), CurrentListParent());
  g->widget = g->l;
  g->l->setTextFormat(Qt::PlainText);
  Qt::Alignment a = Qt::AlignTop;
  a |= (flags & TextCenter) ? Qt::AlignHCenter : (flags & TextRight) ? Qt::AlignRight : Qt::AlignLeft;
  g->l->setAlignment(a);
  g->l->setWordWrap(true);
  if (flags & TextBorder) g->l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return Register(gadget, g, x, y, w, h);
}

int CheckBoxGadget(int gadget, int x, int y, int w, int h, const std::string& text, int flags) {
  auto* g = new CheckG;
  g->kind = KindCheckBox;
  g->c = new QCheckBox(Mnemonic(text), CurrentListParent());
  g->widget = g->c;
  g->c->setTristate(flags & CheckBoxThreeState);
  if (flags & CheckBoxRight) g->c->setLayoutDirection(Qt::RightToLeft);
  int n = Register(gadget, g, x, y, w, h);
  if (n >= 0) QObject::connect(g->c, &QCheckBox::clicked, [n] { EnqueueGadget(n, TypeLeftClick); });
  return n;
}

int OptionGadget(int gadget, int x, int y, int w, int h, const std::string& text) {
  auto* g = new OptionG;
  g->kind = KindOption;
  g->r = new QRadioButton(Mnemonic(text), CurrentListParent());
  g->r->setAutoExclusive(false);
  g->widget = g->r;
  // The option before it in the same list, if the gadget made last there was one.
  Gadget* prev = FindGadgetOfKind(LastGadgetInList(CurrentListParent()), KindOption);
  if (prev && prev->number == gadget) prev = nullptr;   // replacing itself starts anew
  if (prev) {
    g->group = static_cast<OptionG*>(prev)->group;
  } else {
    g->group = std::make_shared<QButtonGroup>();
    g->group->setExclusive(true);
  }
  g->group->addButton(g->r);
  int n = Register(gadget, g, x, y, w, h);
  if (n >= 0) QObject::connect(g->r, &QRadioButton::clicked, [n] { EnqueueGadget(n, TypeLeftClick); });
  return n;
}

int FrameGadget(int gadget, int x, int y, int w, int h, const std::string& text, int flags) {
  auto* g = new FrameG;
  g->kind = KindFrame;
  g->f = new FrameBox;
  g->f->title = Q(text);
  g->f->flags = flags;
  g->f->setAttribute(Qt::WA_TransparentForMouseEvents);
  g->widget = g->f;
  int n = Register(gadget, g, x, y, w, h);
  if (n >= 0) g->f->lower();   // a frame lies behind the gadgets it surrounds
  return n;
}

int ImageGadget(int gadget, int x, int y, int w, int h, int image, int flags) {
  auto* g = new ImageG;
  g->kind = KindImage;
  auto* l = new ImageLabel;
  l->g = g;
  g->l = l;
  g->widget = g->l;
  if (flags & ImageBorder) g->l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  if (flags & ImageRaised) g->l->setFrameStyle(QFrame::Panel | QFrame::Raised);
  g->SetState(image);
  int n = Register(gadget, g, x, y, w, h);
  return n;
}

int ProgressBarGadget(int gadget, int x, int y, int w, int h, int min, int max, int flags) {
  auto* g = new ProgressG;
  g->kind = KindProgressBar;
  g->p = new QProgressBar(CurrentListParent());
  g->p->setRange(min, max);
  g->p->setValue(min);
  g->value = min;
  g->late = new QTimer(g->p);
  g->late->setSingleShot(true);
  QObject::connect(g->late, &QTimer::timeout, [g] { g->Show(); });
  g->p->setTextVisible(false);
  g->p->setOrientation((flags & ProgressVertical) ? Qt::Vertical : Qt::Horizontal);
  g->widget = g->p;
  return Register(gadget, g, x, y, w, h);
}

int HyperLinkGadget(int gadget, int x, int y, int w, int h, const std::string& text,
                    int hoverColour, int flags) {
  (void)flags;
  auto* g = new LinkG;
  g->kind = KindHyperLink;
  auto* l = new LinkLabel;
  l->g = g;
  g->l = l;
  g->widget = l;
  g->hover = hoverColour;
  l->setText(Q(text));
  l->setCursor(Qt::PointingHandCursor);
  int n = Register(gadget, g, x, y, w, h);
  if (n >= 0) g->Paint(false);
  return n;
}

}  // namespace gui
