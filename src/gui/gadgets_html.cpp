// HTML view: shows one page file (or an HTML text) read-only.
#include <QFileInfo>
#include <QTextBrowser>

#include "gui/internal.h"

namespace gui {
using namespace detail;
namespace {

struct HtmlG : Gadget {
  QTextBrowser* b = nullptr;
  std::string page;   // file shown, "" for an HTML text
  std::string link;   // the last link clicked
  void SetText(const std::string& t) override {
    if (!t.empty() && t[0] == '<') {
      page.clear();
      b->setHtml(Q(t));
      return;
    }
    page = t;
    b->setSource(QUrl::fromLocalFile(QFileInfo(Q(t)).absoluteFilePath()));
  }
  std::string GetText() override { return page; }
};

}  // namespace

int HtmlGadget(int gadget, int x, int y, int w, int h) {
  auto* g = new HtmlG;
  g->kind = KindHtml;
  g->b = new QTextBrowser;
  g->widget = g->b;
  g->b->setOpenLinks(false);
  g->b->setOpenExternalLinks(false);
  int n = Register(gadget, g, x, y, w, h);
  if (n < 0) return -1;
  QObject::connect(g->b, &QTextBrowser::anchorClicked, [g, n](const QUrl& url) {
    // A jump inside the page is the view's own business; every other link is the program's.
    const bool samePage = (url.scheme().isEmpty() && url.path().isEmpty()) ||
                          url.adjusted(QUrl::RemoveFragment) == g->b->source().adjusted(QUrl::RemoveFragment);
    if (samePage && url.hasFragment() && !g->page.empty()) {
      g->b->scrollToAnchor(url.fragment());
      return;
    }
    const QUrl full = url.isRelative() && !g->page.empty() ? g->b->source().resolved(url) : url;
    g->link = S(full.toString());
    EnqueueGadget(n, TypeLeftClick);
  });
  return n;
}

std::string HtmlGadgetLink(int gadget) {
  auto* g = static_cast<HtmlG*>(FindGadgetOfKind(gadget, KindHtml));
  return g ? g->link : std::string();
}

}  // namespace gui
