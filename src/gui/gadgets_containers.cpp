// Containers, panels with tabs and scroll areas: gadgets that hold a gadget list.
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include "gui/internal.h"

namespace gui {
using namespace detail;
namespace {

struct ContainerG : Gadget {
  QWidget* ListParent(int) override { return widget; }
};

struct PanelG : Gadget {
  QTabWidget* t = nullptr;
  std::vector<QWidget*> pages;
  QWidget* ListParent(int tab) override {
    if (pages.empty()) return nullptr;
    if (tab < 0 || tab >= (int)pages.size()) return pages.back();
    return pages[tab];
  }
  int AddItem(int pos, const std::string& text, int image) override {
    auto* page = new QWidget;
    if (pos < 0 || pos > (int)pages.size()) pos = (int)pages.size();
    if (image >= 0) t->insertTab(pos, page, QIcon(Pixmap(image)), Q(text));
    else t->insertTab(pos, page, Q(text));
    pages.insert(pages.begin() + pos, page);
    return pos;
  }
  void RemoveItem(int i) override {
    if (i < 0 || i >= (int)pages.size()) return;
    FreeInside(pages[i]);
    t->removeTab(i);
    delete pages[i];
    pages.erase(pages.begin() + i);
  }
  void ClearItems() override {
    while (!pages.empty()) RemoveItem((int)pages.size() - 1);
  }
  int CountItems() override { return (int)pages.size(); }
  void SetItemText(int i, const std::string& s, int) override {
    const QString text = Q(s);
    if (t->tabText(i) != text) t->setTabText(i, text);
  }
  std::string GetItemText(int i, int) override { return S(t->tabText(i)); }
  void SetState(int s) override { if (s >= 0 && s < (int)pages.size()) t->setCurrentIndex(s); }
  int GetState() override { return t->currentIndex(); }
  void SetText(const std::string& s) override { SetItemText(t->currentIndex(), s, 0); }
  std::string GetText() override { return GetItemText(t->currentIndex(), 0); }
  static void FreeInside(QWidget* page) {
    std::vector<int> inside;
    for (QObject* o : page->findChildren<QObject*>())
      if (Gadget* g = GadgetOfWidget(o); g && g->widget == o) inside.push_back(g->number);
    for (int n : inside) FreeGadget(n);
  }
};

struct ScrollG : Gadget {
  QScrollArea* a = nullptr;
  QWidget* inner = nullptr;
  QWidget* ListParent(int) override { return inner; }
  void SetAttribute(int at, int v) override {
    if (at == AttrScrollInnerWidth) inner->resize(v, inner->height());
    if (at == AttrScrollInnerHeight) inner->resize(inner->width(), v);
    if (at == AttrScrollX) a->horizontalScrollBar()->setValue(v);
    if (at == AttrScrollY) a->verticalScrollBar()->setValue(v);
    if (at == AttrScrollStep) {
      a->horizontalScrollBar()->setSingleStep(v);
      a->verticalScrollBar()->setSingleStep(v);
    }
  }
  int GetAttribute(int at) override {
    if (at == AttrScrollInnerWidth) return inner->width();
    if (at == AttrScrollInnerHeight) return inner->height();
    if (at == AttrScrollX) return a->horizontalScrollBar()->value();
    if (at == AttrScrollY) return a->verticalScrollBar()->value();
    if (at == AttrScrollStep) return a->verticalScrollBar()->singleStep();
    return 0;
  }
  void SetColor(int which, int colour) override {
    if (ColourShown(which, colour)) return;
    colours[which] = colour;
    ApplyPalette(inner, which, colour);
    NoteColour(which, colour);
  }
};
}  // namespace

int ContainerGadget(int gadget, int x, int y, int w, int h, int flags) {
  auto* g = new ContainerG;
  g->kind = KindContainer;
  auto* f = new QFrame;
  if (flags & ContainerBorder) f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  if (flags & ContainerFlat) f->setFrameStyle(QFrame::Box | QFrame::Plain);
  g->widget = f;
  int n = Register(gadget, g, x, y, w, h);
  if (n >= 0) PushGadgetList(g, -1);
  return n;
}

int PanelGadget(int gadget, int x, int y, int w, int h) {
  auto* g = new PanelG;
  g->kind = KindPanel;
  g->t = new QTabWidget;
  g->widget = g->t;
  int n = Register(gadget, g, x, y, w, h);
  if (n < 0) return -1;
  PushGadgetList(g, -1);
  // Changes made by the program happen under Quiet and report nothing.
  QObject::connect(g->t, &QTabWidget::currentChanged, [n](int i) {
    if (i >= 0) EnqueueGadget(n, TypeChange);
  });
  return n;
}

int ScrollAreaGadget(int gadget, int x, int y, int w, int h, int innerWidth, int innerHeight,
                     int scrollStep, int flags) {
  auto* g = new ScrollG;
  g->kind = KindScrollArea;
  g->a = new QScrollArea;
  g->a->setWidgetResizable(false);
  g->inner = new QWidget;
  g->inner->resize(innerWidth, innerHeight);
  g->a->setWidget(g->inner);
  g->a->setFrameStyle((flags & ScrollAreaBorder) ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
  g->a->horizontalScrollBar()->setSingleStep(scrollStep);
  g->a->verticalScrollBar()->setSingleStep(scrollStep);
  g->widget = g->a;
  int n = Register(gadget, g, x, y, w, h);
  if (n >= 0) PushGadgetList(g, -1);
  return n;
}

}  // namespace gui
