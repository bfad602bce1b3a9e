#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vidarium {

// Lays its visible children out in lines that wrap at its width, with one gap between the items
// of a line and another between lines, each item centred vertically in its line. Qt Quick's Flow
// has a single spacing and aligns the items of a line at the top.
class WrapFlow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal columnSpacing READ columnSpacing WRITE setColumnSpacing NOTIFY columnSpacingChanged)
    Q_PROPERTY(qreal rowSpacing READ rowSpacing WRITE setRowSpacing NOTIFY rowSpacingChanged)

public:
    explicit WrapFlow(QQuickItem *parent = nullptr);

    qreal columnSpacing() const { return m_columnSpacing; }
    void setColumnSpacing(qreal spacing);
    qreal rowSpacing() const { return m_rowSpacing; }
    void setRowSpacing(qreal spacing);

signals:
    void columnSpacingChanged();
    void rowSpacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

private:
    qreal m_columnSpacing = 0;
    qreal m_rowSpacing = 0;
};

} // namespace vidarium
