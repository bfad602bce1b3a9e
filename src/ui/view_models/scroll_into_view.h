#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vidarium {

// Where a scrolling view stands to show the span [top, bottom] of its content: unmoved when the
// span is in view; otherwise moved just enough for its bottom to show, or for its top when the
// span is taller than the view. Always within the content. `margin` is kept clear around it.
double contentYToShow(
    double top, double bottom, double contentY, double viewHeight, double contentHeight, double margin = 0);

// contentYToShow for QML, as the singleton `ScrollIntoView`.
class ScrollIntoView final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE double contentY(
        double top, double bottom, double contentY, double viewHeight, double contentHeight, double margin = 0) const
    {
        return contentYToShow(top, bottom, contentY, viewHeight, contentHeight, margin);
    }
};

} // namespace vidarium
