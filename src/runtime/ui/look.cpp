/*
 * Dresses the application in three layers that apply_look installs together. Style paints through
 * Qt's Fusion style and takes over combo boxes, the palette serves whatever is painted from colour
 * roles, and the style sheet goes on top for the widgets it names. Several hex colours recur
 * across the layers, such as 1d6fc4 for focus and selection, so a change to one has to be repeated
 * in the others.
 */
#include "runtime/ui/look.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace zolta::ui {
namespace {

// Selectors in brackets match dynamic properties, so refused=true, for example, takes effect once
// code sets it on the line edit. Among rules of equal specificity the later wins: :pressed must
// stay below :hover and :focus, and :disabled below primary, or those states would not show. The
// pane's top of -1px slides its border under the tabs, where the selected tab's white bottom edge
// covers it.
constexpr auto style_sheet = R"(
    QGroupBox, QTabWidget::pane { background: white; border: 1px solid #d5dae1; border-radius: 5px; }
    QGroupBox[titled=true] { padding-top: 21px; font-weight: 600; }
    QGroupBox::title { subcontrol-origin: padding; left: 10px; top: 7px; color: #1d5b9e; }
    QTabWidget::pane { top: -1px; border-top-left-radius: 0; }
    QTabBar::tab { padding: 5px 14px; color: #55606e; border: 1px solid transparent;
                   border-top-left-radius: 5px; border-top-right-radius: 5px; }
    QTabBar::tab:selected { background: white; color: #1d5b9e; border-color: #d5dae1; border-bottom-color: white; }
    QLabel[prompt=true] { color: #55606e; }
    QLabel[prompt=true]:disabled { color: #9aa3ae; }
    QLabel[alarming=true] { color: #b3261e; }
    QLineEdit, QPlainTextEdit { background: white; border: 1px solid #b9c1cc; border-radius: 4px; padding: 3px 4px; }
    QLineEdit:focus, QPlainTextEdit:focus, QTreeView:focus { border-color: #1d6fc4; }
    QLineEdit:disabled, QLineEdit:read-only { background: #f1f3f6; color: #55606e; border-color: #d5dae1; }
    QLineEdit[refused=true] { background: #fdf0ef; border-color: #b3261e; }
    QPushButton { background: #fbfcfd; border: 1px solid #b9c1cc; border-radius: 4px; padding: 5px 12px; outline: 0; }
    QPushButton[small=true] { padding: 4px 7px; }
    QPushButton:hover { background: #eaf2fb; }
    QPushButton:focus { background: #dceafa; border-color: #1d6fc4; }
    QPushButton:pressed { background: #c6dcf5; }
    QPushButton[primary=true], QPushButton:default { background: #1d6fc4; border-color: #1d5b9e; color: white; }
    QPushButton[primary=true]:hover, QPushButton[primary=true]:focus { background: #164e8a; border-color: #0b2f57; }
    QPushButton:disabled { background: #f1f3f6; border-color: #dde1e7; color: #9aa3ae; }
    QPushButton[keyed=true] { padding-right: 28px; }
    QPushButton[menu=true] { background: transparent; border: 0; padding: 6px 44px 6px 10px; text-align: left; }
    QPushButton[menu=true]:hover { background: #eaf2fb; }
    QPushButton[menu=true]:focus { background: #1d6fc4; color: white; }
    QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }
    QMessageBox QPushButton { min-width: 64px; }
    QTreeView { border: 1px solid #d5dae1; outline: 0; }
    QTreeView::item { padding: 3px; border: 0; }
    QTreeView::item:selected { background: #d6e6f8; }
    QTreeView::item:selected:active { background: #1d6fc4; }
    QHeaderView::section { background: #f1f3f6; color: #55606e; padding: 4px 6px; border: 0;
                           border-right: 1px solid #dde1e7; border-bottom: 1px solid #d5dae1; }
    QScrollBar { background: #f7f9fb; }
    QScrollBar:vertical { width: 12px; }
    QScrollBar:horizontal { height: 12px; }
    QScrollBar::handle { background: #b9c1cc; border-radius: 4px; margin: 2px; }
    QScrollBar::handle:vertical { min-height: 28px; }
    QScrollBar::handle:horizontal { min-width: 28px; }
    QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
    QScrollBar::add-page, QScrollBar::sub-page { background: none; }
    #qt_calendar_navigationbar { background: #f1f3f6; }
    #qt_calendar_navigationbar QToolButton { color: #14202e; border: 0; padding: 5px 8px; }
    #qt_calendar_navigationbar QToolButton::menu-indicator { image: none; }
    #qt_calendar_prevmonth { qproperty-icon: none; qproperty-text: "‹"; font-size: 14pt; }
    #qt_calendar_nextmonth { qproperty-icon: none; qproperty-text: "›"; font-size: 14pt; }
    QProgressBar { background: #e3e7ec; border: 0; border-radius: 4px; min-height: 8px; max-height: 8px; }
    QProgressBar::chunk { background: #1d6fc4; border-radius: 4px; }
)";

QPalette light_palette()
{
    // The constructor takes the button and the window colour and derives the other roles from
    // them; the calls below replace some of those.
    QPalette palette{QColor{0xfbfcfd}, QColor{0xf1f3f6}};
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, QColor{0x14202e});
        // setColor without a group writes all groups, so the disabled shade has to come second or
        // it would be overwritten.
        palette.setColor(QPalette::Disabled, role, QColor{0x7d8794});
    }
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor{0xf7f9fb});
    palette.setColor(QPalette::Highlight, QColor{0x1d6fc4});
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // A selection without focus turns pale, and its text dark to stay readable. This too must
    // follow the calls for all groups.
    for (const auto unfocused : {QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(unfocused, QPalette::Highlight, QColor{0xd6e6f8});
        palette.setColor(unfocused, QPalette::HighlightedText, QColor{0x14202e});
    }
    return palette;
}

/// The toolkit's own style, with smaller icons in its messages and drop lists as flat as the entries.
class Style : public QProxyStyle {
public:
    Style() : QProxyStyle{"Fusion"} {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // The note in server_wait.cpp asks for this metric as well, so its icon keeps the size of
        // those in message boxes.
        return metric == PM_MessageBoxIconSize ? 36 : QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control != CC_ComboBox)
            return QProxyStyle::drawComplexControl(control, option, painter, widget);
        // Focus outranks the enabled state. Without focus, an enabled box gets b9c1cc on white and
        // a disabled one d5dae1 on f1f3f6, as the line edits do in the sheet.
        const bool enabled = option->state & State_Enabled, focused = option->state & State_HasFocus;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QColor{focused ? 0x1d6fc4u : enabled ? 0xb9c1ccu : 0xd5dae1u});
        painter->setBrush(QColor{focused ? 0xdceafau : enabled ? 0xffffffu : 0xf1f3f6u});
        // A one-pixel pen is centred on its path, so the half-pixel inset keeps the border sharp
        // and inside: a box 100 wide is traced from 0.5 to 99.5 and fills columns 0 and 99.
        painter->drawRoundedRect(QRectF{option->rect}.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter->restore();

        // Copies just the common part of the option, which is const, so that the arrow can have
        // its own rectangle. QComboBox paints its text in a separate step.
        QStyleOption arrow = *option;
        arrow.rect = subControlRect(control, option, SC_ComboBoxArrow, widget);
        drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
    }
};

} // namespace

void apply_look()
{
    QApplication::setFont(QFont{"Liberation Sans", 10});
    // QApplication takes ownership of the style. Setting a style can reset the palette, so the
    // palette comes after it.
    QApplication::setStyle(new Style);
    QApplication::setPalette(light_palette());
    qApp->setStyleSheet(style_sheet);
}

} // namespace zolta::ui
