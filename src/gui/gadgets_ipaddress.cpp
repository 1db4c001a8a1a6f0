// IP-address field: one line field that takes a dotted IPv4 address.
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "gui/internal.h"

namespace gui {
using namespace detail;
namespace {

// The value with the first field in the lowest byte; false unless the text is
// four dot-separated decimal fields 0..255.
bool ParseDotted(const QString& text, uint32_t* value) {
  const QStringList parts = text.split('.');
  if (parts.size() != 4) return false;
  uint32_t v = 0;
  for (int i = 0; i < 4; i++) {
    bool ok = false;
    const uint field = parts[i].toUInt(&ok);
    if (!ok || parts[i].isEmpty() || parts[i].size() > 3 || field > 255) return false;
    v |= uint32_t(field) << (8 * i);
  }
  *value = v;
  return true;
}

QString Dotted(uint32_t v) {
  return QString("%1.%2.%3.%4").arg(v & 255).arg((v >> 8) & 255).arg((v >> 16) & 255).arg(v >> 24);
}

struct IPAddressG : Gadget {
  QLineEdit* e = nullptr;
  bool Whole(uint32_t* v) { return ParseDotted(e->text().trimmed(), v); }
  uint32_t Value() {
    uint32_t v = 0;
    return Whole(&v) ? v : 0;
  }
  // Text: the dotted form of the address; "" while the field holds no whole address, so
  // that a part typed ("127.0.0") never reads as an address.
  void SetText(const std::string& t) override {
    uint32_t v = 0;
    e->setText(ParseDotted(Q(t).trimmed(), &v) ? Dotted(v) : QString());
  }
  std::string GetText() override {
    uint32_t v = 0;
    return Whole(&v) ? S(Dotted(v)) : std::string();
  }
  void SetState(int v) override { e->setText(Dotted(uint32_t(v))); }
  int GetState() override { return int(Value()); }
  int GetAttribute(int a) override { return a == AttrIPAddressTyped && !e->text().trimmed().isEmpty() ? 1 : 0; }
};

}  // namespace

int IPAddressGadget(int gadget, int x, int y, int w, int h) {
  auto* g = new IPAddressG;
  g->kind = KindIPAddress;
  g->postsFocus = true;
  g->e = new QLineEdit(CurrentListParent());
  g->widget = g->e;
  g->e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  // Up to four groups of up to three digits: typing can never leave that form.
  g->e->setValidator(new QRegularExpressionValidator(
      QRegularExpression("[0-9]{0,3}(\\.[0-9]{0,3}){0,3}"), g->e));
  int n = Register(gadget, g, x, y, w, h);
  if (n >= 0) QObject::connect(g->e, &QLineEdit::textEdited, [n] { EnqueueGadget(n, TypeChange); });
  return n;
}

}  // namespace gui
