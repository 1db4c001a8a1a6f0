// The look every window is drawn in: Qt's Fusion style with the small metrics of the dialog
// boxes the pixel geometry of the program was laid out for (13-pixel check marks with a short
// gap before their text, compact tabs), so captions get the room they were measured with.
#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

#include "gui/internal.h"

namespace gui::detail {
namespace {

class DialogMetrics : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    switch (metric) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight: return 13;
      case PM_CheckBoxLabelSpacing:
      case PM_RadioButtonLabelSpacing: return 4;
      case PM_TabBarTabHSpace: return 12;
      case PM_TabBarTabVSpace: return 8;
      default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }
  // Combo boxes drop their list below the box with a scroll bar, as in the dialogs the pages
  // were laid out for, instead of Fusion's list over the box that runs off a small screen.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

}  // namespace

void InstallStyle() {
  QStyle* base = QStyleFactory::create("Fusion");
  if (base) QApplication::setStyle(new DialogMetrics(base));
}

}  // namespace gui::detail
