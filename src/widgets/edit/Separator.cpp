/*
 * Draws a two pixel groove from a black line beside a lighter or darker one, chosen by the style.
 * Shapes other than VLine are treated as horizontal.
 */
#include "TQCustomControl/Separator.h"

#include <QVariant>

CSeparator::CSeparator(QWidget* parent, QFrame::Shape shape, EnSeparatorStyle style)
    : QFrame(parent)
{
    setFrameShape(shape);
    const bool vertical = shape == QFrame::VLine;
    if (vertical)
        setFixedWidth(2);
    else
        setFixedHeight(2);
    setObjectName("CustomSeparator");
    // The style sheet's selectors match on this property and the object name, so their spellings
    // must agree.
    setProperty("Orientation", vertical ? "Vertical" : "Horizontal");
    const QString second = style == enSeparatorLight ? "#535860" : "#2B2D31";
    setStyleSheet(QString("QFrame#CustomSeparator[Orientation=\"Vertical\"]{width:0px; border:none; "
                          "border-left:1px solid black; border-right:1px solid %1;}"
                          "QFrame#CustomSeparator[Orientation=\"Horizontal\"]{height:0px; border:none; "
                          "border-top:1px solid black; border-bottom:1px solid %1;}")
                      .arg(second));
}
